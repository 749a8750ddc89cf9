// What the open editor paints while the host plays, with MOD1 on each modulator page in turn. The
// window records every area its components ask to have painted again: no knob or button is in one
// while nothing moves it (but under the running step's highlight), nothing that is not showing keeps
// a timer running (a hidden component's
// repaint never reaches the window), and with the transport stopped and no input the window comes to
// rest once the meters have fallen.
#include "EditorRig.h"
#include "modulators_gui/QvEnvF_SignalDisp.h"
#include "modulators_gui/QvLfo_WaveformDisp.h"
#include "modulators_gui/QvMPE_PosBar.h"
#include "modulators_gui/QvStepGrid.h"
#include "support/BackgroundAudio.h"

#include <algorithm>
#include <chrono>

namespace
{
using namespace qvtest;

// A transport that plays from the bar line at 120 bpm from when it is made, by the wall clock, so that
// the audio thread may read it at any time.
class RunningPlayHead final : public juce::AudioPlayHead
{
public:
    explicit RunningPlayHead (bool isPlaying) : playing (isPlaying) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        PositionInfo info;
        info.setBpm (120.0);
        info.setPpqPosition (playing ? seconds * 2.0 : 0.0);
        info.setIsPlaying (playing);
        info.setTimeSignature (TimeSignature { 4, 4 });
        return info;
    }

private:
    const bool playing;
    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

// Stands in for the window's cached image and records every area a component of the window asks to
// have painted again; it paints the window as it is, without a cache.
class RepaintRecorder final : public juce::CachedComponentImage
{
public:
    explicit RepaintRecorder (juce::Component& c) : owner (c) {}

    void paint (juce::Graphics& g) override { owner.paintEntireComponent (g, false); }
    bool invalidateAll() override { areas.add (owner.getLocalBounds()); return true; }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.add (area);
        log.push_back (area);
        return true;
    }
    void releaseResources() override {}

    juce::Component& owner;
    juce::RectangleList<int> areas;            // merged
    std::vector<juce::Rectangle<int>> log;     // each request as it came
};

void forEachComponent (juce::Component& root, const std::function<void (juce::Component&)>& visit)
{
    visit (root);

    for (auto* child : root.getChildren())
        forEachComponent (*child, visit);
}

juce::String pathOf (juce::Component& c)
{
    juce::String path;

    for (auto* p = &c; p != nullptr; p = p->getParentComponent())
        path = (p->getComponentID().isNotEmpty() ? p->getComponentID()
                                                  : p->getName().isNotEmpty() ? p->getName() : juce::String (typeid (*p).name()))
             + (path.isEmpty() ? "" : "/" + path);

    return path;
}

class EditorPaints : public EditorRig
{
protected:
    // Opens the editor on the desktop with MOD1 on the page and the audio running, and records the
    // window's repaints from then on.
    QvtarvexAudioProcessorEditor& openPlaying (float modType, bool transportPlaying, float inputLevel)
    {
        auto& p = makeProcessor();
        playHead = std::make_unique<RunningPlayHead> (transportPlaying);
        p.setPlayHead (playHead.get());
        p.prepareToPlay (48000.0, 128);
        p.getValueTreeState().getParameter ("m1_typ")->setValueNotifyingHost (modType / 4.0f);

        auto& window = openEditor();
        showOnDesktop (window);
        audio = std::make_unique<BackgroundAudio> (p, 3, inputLevel);

        recorder = new RepaintRecorder (window);
        window.setCachedComponentImage (recorder);
        return window;
    }

    // Lets the opening's own changes pass: the processor's first history clear, the preset's modified
    // mark for the page set before the opening (which renames the preset button), the menu bar's look
    // at the flag, and whatever they set off.
    void letTheOpeningPass()
    {
        pumpMessages (600);
        EXPECT_TRUE (waitUntil ([this]
                                {
                                    return processor->isUndoHistorySettled() && ! processor->isPresetMarkPending()
                                           && ! editor->isTimerRunning (QvtarvexAudioProcessorEditor::modDepExpTimer);
                                }, 10000));
        deliverPendingMessages();
    }

    void close()
    {
        audio.reset();
        closeAllPopups();
        editor.reset();
        processor.reset();
        recorder = nullptr;
    }

    void TearDown() override
    {
        close();
        EditorRig::TearDown();
    }

    std::unique_ptr<RunningPlayHead> playHead;
    std::unique_ptr<BackgroundAudio> audio;
    RepaintRecorder* recorder = nullptr;   // owned by the window
};
} // namespace

TEST_F (EditorPaints, NothingHiddenTicksAndNoStaticControlIsPaintedAgainWhileTheTransportPlays)
{
    // 0 LFO, 1 step LFO, 2 step sequencer, 3 envelope follower, 4 multi-point envelope.
    for (int page = 0; page <= 4; ++page)
    {
        SCOPED_TRACE ("MOD1 page " + std::to_string (page));
        auto& window = openPlaying ((float) page, true, 1.0f);
        letTheOpeningPass();
        recorder->areas.clear();
        pumpMessages (1500);

        // The running step's highlight moves from cell to cell of a step grid, over the step's knob.
        juce::RectangleList<int> moving;
        forEachComponent (window, [&] (juce::Component& c)
        {
            if (auto* grid = dynamic_cast<QvStepGrid*> (&c); grid != nullptr && grid->isShowing())
                for (auto area : recorder->areas)
                    if (window.getLocalArea (grid, grid->getLocalBounds()).contains (area)
                        && area.getWidth() <= grid->runningStepHighlight.getWidth())
                        moving.add (area);
        });

        auto still = recorder->areas;
        still.subtract (moving);

        forEachComponent (window, [&] (juce::Component& c)
        {
            if (! c.isShowing())
            {
                if (auto* timer = dynamic_cast<juce::Timer*> (&c))
                    EXPECT_FALSE (timer->isTimerRunning()) << pathOf (c).toStdString() << " runs a timer while hidden";
            }
            else if (dynamic_cast<juce::Slider*> (&c) != nullptr || dynamic_cast<juce::Button*> (&c) != nullptr)
            {
                EXPECT_FALSE (still.intersectsRectangle (window.getLocalArea (&c, c.getLocalBounds())))
                    << pathOf (c).toStdString() << " is painted again though nothing moved it";
            }
        });

        // The meters move with the noise: the recording sees the window repaint.
        EXPECT_TRUE (waitUntil ([this] { return ! recorder->areas.isEmpty(); }, 10000));
        close();
    }
}

// The step pages follow the transport and stop with it. The LFO, the envelope follower and the
// multi-point envelope run on by themselves (the follower's trace sweeps on even at a steady level):
// there only the running part of the display is painted again, the LFO's dot and the follower's
// newest columns, not the whole display.
TEST_F (EditorPaints, TheWindowComesToRestWithTheTransportStoppedAndNoInput)
{
    for (int page = 0; page <= 4; ++page)
    {
        SCOPED_TRACE ("MOD1 page " + std::to_string (page));
        auto& window = openPlaying ((float) page, false, 0.0f);

        juce::Component* runningDisplay = nullptr;
        forEachComponent (window, [&] (juce::Component& c)
        {
            if (c.isShowing() && (dynamic_cast<QvLfo_WaveformDisp*> (&c) != nullptr || dynamic_cast<QvEnvF_SignalDisp*> (&c) != nullptr
                                  || dynamic_cast<QvMPE_PosBar*> (&c) != nullptr))
                runningDisplay = &c;
        });

        // The envelope's position bar moves along its row.
        juce::Rectangle<int> runningArea;

        if (auto* bar = dynamic_cast<QvMPE_PosBar*> (runningDisplay))
            runningArea = window.getLocalArea (bar->getParentComponent(), bar->getBounds().withX (0).withWidth (bar->getParentWidth()));
        else if (runningDisplay != nullptr)
            runningArea = window.getLocalArea (runningDisplay, runningDisplay->getLocalBounds());
        auto outsideTheDisplay = [&]
        {
            auto rest = recorder->areas;
            rest.subtract (runningArea);
            return rest;
        };

        // The meters fall from the opening's first level to rest; then nothing else may ask for a paint.
        letTheOpeningPass();
        EXPECT_TRUE (waitUntil ([&]
        {
            recorder->areas.clear();
            pumpMessages (400);
            return outsideTheDisplay().isEmpty();
        }, 20000));

        recorder->areas.clear();
        recorder->log.clear();
        pumpMessages (1500);
        EXPECT_TRUE (outsideTheDisplay().isEmpty()) << outsideTheDisplay().getBounds().toString();
        EXPECT_EQ (runningDisplay == nullptr, page == 1 || page == 2);

        if (runningDisplay == nullptr)
        {
            EXPECT_TRUE (recorder->log.empty());
        }
        else
        {
            EXPECT_TRUE (waitUntil ([this] { return ! recorder->log.empty(); }, 10000)) << "the running display is not painted again";
            const auto wholeRepaints = std::count (recorder->log.begin(), recorder->log.end(), runningArea);

            // A new sweep of the follower's trace starts every 129 points, about every five seconds.
            EXPECT_LE (wholeRepaints, page == 3 ? 1 : 0);
        }

        close();
    }
}
