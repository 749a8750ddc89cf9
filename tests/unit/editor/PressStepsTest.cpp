// What one press changes through the window is one undo step, and a change made just before it with no
// press (a key, a wheel turn) is a step of its own, for each kind of control: a knob that moves as the
// hand drags, a linear slider that jumps to the press in its own mouse-down, a stroke across a step grid
// from its first step, a switch that changes at the release, a double click that returns a slider to its
// centre. The events go through the window's peer as the system delivers them (the control's own
// handler first, then its parents' listeners), and the message loop does not turn from the change before
// the press to the release: no timer can close a step meanwhile, so the press alone must.
#include "EditorRig.h"
#include "processor/HostParameterSet.h"

namespace
{
using namespace qvtest;

struct Press
{
    const char* name;
    std::vector<std::pair<const char*, float>> view;   // raw values the host sets before the editor opens
    std::vector<juce::String> changed;                 // what the press changes
    std::vector<juce::Point<float>> path;              // pressed at the first point, dragged through the rest
    int clicks = 1;                                    // 2: a double click at the first point
    bool restBetweenClicks = false;                    // the first click's step closes before the second
};

// Points of the window at 100 %, as the host-level tests click them.
std::vector<juce::Point<float>> line (juce::Point<float> from, juce::Point<float> step, int points)
{
    std::vector<juce::Point<float>> path;

    for (int k = 0; k < points; ++k)
        path.push_back (from + step * (float) k);

    return path;
}

const std::vector<Press>& presses()
{
    static const std::vector<Press> table {
        { "the Reso knob dragged up", {}, { "svf_reso" }, line ({ 612, 210 }, { 0, -4 }, 6) },
        { "FX1 Mix pressed left of its handle and dragged", { { "fx1_on", 1.0f } }, { "fx1_mix" },
          line ({ 1040, 537 }, { 4, 0 }, 6) },
        { "a stroke across the step sequencer's grid from step 1", { { "m1_typ", 2.0f } },
          { "m1_sseq_vl1", "m1_sseq_vl2", "m1_sseq_vl3", "m1_sseq_vl4" }, line ({ 129, 380 }, { 21, 0 }, 7) },
        { "a click on Post", {}, { "svf_drive_prepost" }, { { 402, 101 } } },
        { "FX1 Mix double-clicked left of its handle", { { "fx1_on", 1.0f }, { "fx1_mix", 0.8f } }, { "fx1_mix" },
          { { 1040, 537 } }, 2 },
        { "FX1 Mix double-clicked, the first click's step closed before the second",
          { { "fx1_on", 1.0f }, { "fx1_mix", 0.8f } }, { "fx1_mix" }, { { 1040, 537 } }, 2, true },
    };

    return table;
}

bool near (const std::vector<float>& a, const std::vector<float>& b)
{
    return std::equal (a.begin(), a.end(), b.begin(), b.end(), [] (float x, float y) { return std::abs (x - y) < 1.0e-6f; });
}

class PressSteps : public EditorRig
{
protected:
    std::vector<float> valuesOf (const std::vector<juce::String>& ids) const
    {
        std::vector<float> values;

        for (const auto& id : ids)
            values.push_back (param (id));

        return values;
    }

    bool settled() const
    {
        return waitUntil ([this] { return processor->isUndoHistorySettled(); }, 10000);
    }

    // The press's events, timed within the framework's double-click time of each other.
    void run (const Press& press)
    {
        auto time = juce::Time::currentTimeMillis();
        const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);

        for (int click = 0; click < press.clicks; ++click)
        {
            if (click > 0 && press.restBetweenClicks)
                ASSERT_TRUE (waitUntil ([this] { return ! processor->hasOpenUndoStep(); }, 10000));

            sendPointer (*editor, press.path.front(), {}, time += 10);
            sendPointer (*editor, press.path.front(), left, time += 10);

            for (size_t k = 1; k < press.path.size(); ++k)
                sendPointer (*editor, press.path[k], left, time += 10);

            sendPointer (*editor, press.path.back(), {}, time += 10);
        }
    }
};
} // namespace

TEST_F (PressSteps, APressIsOneUndoStepAndLeavesTheChangeJustBeforeIt)
{
    for (const auto& press : presses())
    {
        SCOPED_TRACE (press.name);
        makeProcessor();

        {
            const qv::HostParameterSet fromHost;

            for (const auto& [id, raw] : press.view)
                if (auto* p = processor->getValueTreeState().getParameter (id))
                    p->setValueNotifyingHost (p->convertTo0to1 (raw));
        }

        openEditor();
        showOnDesktop (*editor);
        ASSERT_TRUE (settled());

        const auto panBefore = param ("filt_pan");
        const auto before = valuesOf (press.changed);

        // A change with no press, as a key makes it, and at once the press.
        setParam ("filt_pan", 0.8f);
        run (press);

        // A selector's switch sets its parameter by a message after the click.
        deliverPendingMessages();
        ASSERT_TRUE (settled());
        const auto after = valuesOf (press.changed);

        for (size_t k = 0; k < before.size(); ++k)
            ASSERT_NE (after[k], before[k]) << press.changed[(int) k] << " was not moved by the press";

        processor->undo();
        EXPECT_TRUE (near (valuesOf (press.changed), before)) << "one undo did not take the whole press back";
        EXPECT_NEAR (param ("filt_pan"), 0.8f, 1.0e-6f) << "the undo of the press took back the change before it";

        processor->redo();
        EXPECT_TRUE (near (valuesOf (press.changed), after));

        processor->undo();
        processor->undo();
        EXPECT_NEAR (param ("filt_pan"), panBefore, 1.0e-6f) << "the change before the press is not the step before it";

        closeAllPopups();
        editor.reset();
        processor.reset();
    }
}
