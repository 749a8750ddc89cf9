// Two instances of one format in one process, as a host runs them: each plays on an audio thread of its
// own, both editors are open on the shared X server, and the server's own pointer, clicks and wheel
// drive them. Hovering in one editor, or turning the wheel there, reaches that editor only, whichever
// editor was used last; closing one editor, or deleting one instance, leaves the other editor taking
// clicks and repainting at once.
#include "EditorScreenshot.h"
#include "support/ChainHelpers.h"
#include "support/EditorShot.h"
#include "support/HostAudioThread.h"
#include "support/XServerAtoms.h"

#include <thread>

namespace
{
using namespace qvtest;

const bool atomsInterned = (internWindowManagerAtoms(), true);

constexpr double rate = 44100.0;
constexpr int blockSize = 512;

// Where things lie in the window at 100 %.
const juce::Rectangle<int> editorSize (1198, 711);
const juce::Rectangle<int> tooltipStrip (43, 685, 727, 17);
const juce::Point<int> inputLevelKnob (638, 637);
const juce::Point<int> lfoPhaseKnob (712, 447);               // MOD1's, the LFO page shown by default
const juce::Rectangle<int> eqSwitch (1000, 59, 25, 25);       // the equaliser's power switch

struct Instance
{
    explicit Instance (Format format) : plugin (loadPlugin (format, rate, blockSize)) {}

    ~Instance()
    {
        audio.reset();
        plugin.reset();
    }

    void play() { audio = std::make_unique<HostAudioThread> (*plugin, rate, blockSize); }

    void openEditorAt (int top)
    {
        ASSERT_EQ (plugin->openEditor(), editorSize);
        plugin->getEditorWindow()->setTopLeftPosition (0, top);
        ASSERT_TRUE (waitForEditorShown (*plugin)) << "the editor never showed";
    }

    // The window as the screen shows it; the pointer stays.
    juce::Image shot (const juce::String& name)
    {
        plugin->pumpMessages (400);
        juce::String error;
        auto image = qvhost::captureEditorWindow (*plugin, { -1, -1 }, error);
        EXPECT_TRUE (image.isValid()) << error;
        keepEditorShot (image, "instances-" + plugin->getFormatName() + "-" + name);
        return image;
    }

    std::unique_ptr<qvhost::HostedPlugin> plugin;
    std::unique_ptr<HostAudioThread> audio;
};

// How many pixels of the area differ between two pictures by more than the rounding of the read-back.
int changedPixels (const juce::Image& before, const juce::Image& after, juce::Rectangle<int> area)
{
    int changed = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto a = before.getPixelAt (x, y), b = after.getPixelAt (x, y);
            changed += std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen())
                           + std::abs (a.getBlue() - b.getBlue()) > 24 ? 1 : 0;
        }

    return changed;
}

// A click on the equaliser's power switch of `clicked`, with `other` left alone: the switch's parameter
// changes at once, and so do the switch's pixels.
void clickReachesItsSwitch (Instance& clicked, qvhost::HostedPlugin* other)
{
    auto& p = *clicked.plugin;
    const auto eqOn = paramIndex ("eq_on");
    const auto before = p.getParameter (eqOn);
    const auto otherBefore = other != nullptr ? other->getParameter (eqOn) : 0.0f;
    const auto shotBefore = clicked.shot ("before-click");

    juce::String error;
    ASSERT_TRUE (qvhost::clickEditorWindow (p, eqSwitch.getCentre(), 1, error)) << error;

    EXPECT_TRUE (waitFor (p, [&] { return p.getParameter (eqOn) != before; }));
    EXPECT_EQ (p.getParameter (eqOn), 1.0f - before) << "the click did not reach the switch";

    if (other != nullptr)
        EXPECT_EQ (other->getParameter (eqOn), otherBefore) << "the click reached the other instance";

    // The repaint follows on the loop's next turns, late on a busy machine.
    juce::Image shotAfter;
    waitFor (p, [&] { shotAfter = clicked.shot ("after-click"); return changedPixels (shotBefore, shotAfter, eqSwitch) > 20; });
    ASSERT_TRUE (shotBefore.isValid() && shotAfter.isValid());
    EXPECT_GT (changedPixels (shotBefore, shotAfter, eqSwitch), 20) << "the window did not repaint the switch";
}

class SeveralInstances : public EachFormat
{
};
} // namespace

TEST_P (SeveralInstances, EachEditorKeepsToItsOwnInstanceAndOutlivesTheOther)
{
    juce::ignoreUnused (atomsInterned);

    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs an X server";

    // The second editor, opened last, lies over the upper part of the first; each one's tooltip strip
    // and the first one's input level and LFO phase knobs stay uncovered. Right of both is screen without a window.
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
    const auto firstTop = screen.getHeight() - editorSize.getHeight();
    const juce::Point<int> besideBoth (editorSize.getRight() + 20, 100);
    ASSERT_GE (firstTop + lfoPhaseKnob.y - 40, editorSize.getHeight()) << "the screen is too small for two editors";
    ASSERT_LT (besideBoth.x, screen.getRight());

    auto first = std::make_unique<Instance> (GetParam());
    auto second = std::make_unique<Instance> (GetParam());
    ASSERT_NE (first->plugin, nullptr);
    ASSERT_NE (second->plugin, nullptr);
    first->play();
    second->play();
    ASSERT_NO_FATAL_FAILURE (first->openEditorAt (firstTop));
    ASSERT_NO_FATAL_FAILURE (second->openEditorAt (0));

    // Whichever editor the user worked in last: a click on the second one's (empty) tooltip strip.
    juce::String error;
    const auto useTheSecondEditor = [&]
    {
        ASSERT_TRUE (qvhost::clickEditorWindow (*second->plugin, tooltipStrip.getCentre(), 1, error)) << error;
    };

    {
        SCOPED_TRACE ("hovering in the first editor");
        ASSERT_NO_FATAL_FAILURE (useTheSecondEditor());
        ASSERT_TRUE (qvhost::captureEditorWindow (*first->plugin, besideBoth, error).isValid()) << error;
        const auto firstQuiet = first->shot ("first-quiet"), secondQuiet = second->shot ("second-quiet");

        // The tooltip comes after the editor's pause under a resting pointer, late on a busy machine.
        ASSERT_TRUE (qvhost::captureEditorWindow (*first->plugin, inputLevelKnob, error).isValid()) << error;
        juce::Image hover;
        waitFor (*first->plugin, [&] { hover = first->shot ("first-hover"); return changedPixels (firstQuiet, hover, tooltipStrip) > 100; });
        EXPECT_GT (changedPixels (firstQuiet, hover, tooltipStrip), 100) << "the own strip shows no tooltip";
        EXPECT_EQ (changedPixels (secondQuiet, second->shot ("second-hover"), tooltipStrip), 0) << "the other strip shows the tooltip";

        // Over no window, the first strip is empty again and the second still is.
        ASSERT_TRUE (qvhost::captureEditorWindow (*first->plugin, besideBoth, error).isValid()) << error;
        juce::Image left;
        waitFor (*first->plugin, [&] { left = first->shot ("first-left"); return changedPixels (firstQuiet, left, tooltipStrip) == 0; });
        EXPECT_EQ (changedPixels (firstQuiet, left, tooltipStrip), 0) << "the own strip keeps the tooltip";
        EXPECT_EQ (changedPixels (secondQuiet, second->shot ("second-left"), tooltipStrip), 0) << "the other strip shows the tooltip";
    }

    {
        SCOPED_TRACE ("the wheel over the first editor's knob");
        const auto phase = paramIndex ("m1_lfo_ph");
        const auto before = first->plugin->getParameter (phase), otherBefore = second->plugin->getParameter (phase);
        ASSERT_NO_FATAL_FAILURE (useTheSecondEditor());

        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE (qvhost::clickEditorWindow (*first->plugin, lfoPhaseKnob, 4, error)) << error;   // button 4: up

        EXPECT_TRUE (waitFor (*first->plugin, [&] { return first->plugin->getParameter (phase) > before; }))
            << "the wheel did not turn the knob under it";
        EXPECT_EQ (second->plugin->getParameter (phase), otherBefore) << "the wheel turned the other instance's knob";
    }

    {
        SCOPED_TRACE ("the first editor closed");
        first->plugin->closeEditor();
        second->plugin->pumpMessages (300);
        clickReachesItsSwitch (*second, first->plugin.get());
    }

    {
        SCOPED_TRACE ("the second instance deleted, the first editor open again");
        ASSERT_NO_FATAL_FAILURE (first->openEditorAt (firstTop));
        second.reset();
        first->plugin->pumpMessages (300);
        clickReachesItsSwitch (*first, nullptr);
    }

    EXPECT_GT (first->audio->blocks.load(), 0);
}

INSTANTIATE_TEST_SUITE_P (Formats, SeveralInstances, ::testing::Values (Format::vst3, Format::vst2), formatName);
