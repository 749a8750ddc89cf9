// What one press changes through the window is one undo step, and a change made just before it with no
// press (a key, a wheel turn) is a step of its own, for each kind of control: a knob that moves as the
// hand drags, a linear slider that jumps to the press in its own mouse-down, a stroke across a step grid
// from its first step, a switch that changes at the release, a double click that returns a slider to its
// centre. The events go through the window's peer as the system delivers them (the control's own
// handler first, then its parents' listeners), and the message loop does not turn from the change before
// the press to the release: no timer can close a step meanwhile, so the press alone must.
#include "EditorRig.h"
#include "processor/HostParameterSet.h"

#include <thread>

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

    // A new instance with the raw values the host sets before the editor opens, its editor on the
    // desktop with no undo step open.
    void openWithView (const std::vector<std::pair<const char*, float>>& view)
    {
        makeProcessor();

        {
            const qv::HostParameterSet fromHost;

            for (const auto& [id, raw] : view)
                if (auto* p = processor->getValueTreeState().getParameter (id))
                    p->setValueNotifyingHost (p->convertTo0to1 (raw));
        }

        openEditor();
        showOnDesktop (*editor);
        ASSERT_TRUE (settled());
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
        ASSERT_NO_FATAL_FAILURE (openWithView (press.view));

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

namespace
{
// The innermost visible component of the window under a point, clicks intercepted or not: a step grid's
// cell, a row's switch, a selector's button.
juce::Component* innermostAt (juce::Component& parent, juce::Point<int> at)
{
    for (int i = parent.getNumChildComponents(); --i >= 0;)
        if (auto* child = parent.getChildComponent (i); child->isVisible() && child->getBounds().contains (at))
            return innermostAt (*child, at - child->getPosition());

    return &parent;
}

// The last point of the control at `from` going right, and the first point of the next control there
// (a gap of their common parent between them skipped).
std::pair<juce::Point<int>, juce::Point<int>> borderRightOf (juce::Component& window, juce::Point<int> from)
{
    const auto* first = innermostAt (window, from);
    auto last = from, next = from;

    while (next.x < window.getWidth())
    {
        next.x += 1;
        const auto* here = innermostAt (window, next);

        if (here == first)
            last = next;
        else if (! here->isParentOf (first))
            break;
    }

    return { last, next };
}

struct NeighbourClicks
{
    const char* name;
    std::vector<std::pair<const char*, float>> view;   // raw values the host sets before the editor opens
    juce::Point<int> inFirst;                          // a point of the first control
    std::vector<juce::String> changed;                 // what the two clicks change
    bool secondClickedBefore = false;                  // a click of its own on the second control first
};
} // namespace

// Two quick clicks a few pixels either side of the border between neighbouring controls, which the
// framework counts as a double click: one undo step for each click, whether the two controls are
// components of their own with parameters of their own (two switches), cells of one component (a
// step grid), or components of one parameter (Pre and Post); and when the second control had a step of
// its own before the two (what an earlier step changed is no part of the first click's).
TEST_F (PressSteps, QuickClicksOnNeighbouringControlsAreAStepEach)
{
    const std::vector<NeighbourClicks> table {
        { "two switches of the step sequencer's on/off row", { { "m1_typ", 2.0f } }, { 129, 518 }, { "m1_sseq_on1", "m1_sseq_on2" } },
        { "two cells of the step sequencer's grid", { { "m1_typ", 2.0f } }, { 129, 380 }, { "m1_sseq_vl1", "m1_sseq_vl2" } },
        { "Pre, then Post", { { "svf_drive_prepost", 1.0f } }, { 347, 101 }, { "svf_drive_prepost" } },
        { "two switches of the on/off row, the second clicked a while before", { { "m1_typ", 2.0f } }, { 129, 518 },
          { "m1_sseq_on1", "m1_sseq_on2" }, true },
    };

    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);

    for (const auto& pair : table)
    {
        SCOPED_TRACE (pair.name);
        ASSERT_NO_FATAL_FAILURE (openWithView (pair.view));

        // As near the border as the framework's eight pixels for a double click let two clicks be.
        auto [first, second] = borderRightOf (*editor, pair.inFirst);
        first.x = juce::jmax (first.x - 2, second.x - 7);
        second.x = juce::jmin (second.x + 2, first.x + 7);
        ASSERT_NE (innermostAt (*editor, first), innermostAt (*editor, second)) << "no neighbouring control within 8 pixels";

        auto time = juce::Time::currentTimeMillis();

        // A step of its own, closed long before the two clicks and past the double-click time.
        if (pair.secondClickedBefore)
        {
            sendPointer (*editor, second.toFloat(), {}, time);
            sendPointer (*editor, second.toFloat(), left, time += 20);
            sendPointer (*editor, second.toFloat(), {}, time += 40);
            deliverPendingMessages();
            ASSERT_TRUE (settled());
            time += 2000;
        }

        const auto before = valuesOf (pair.changed);

        // Each click's switch reaches its parameter by a message after it, as between a hand's clicks;
        // the events' times keep the two clicks within the framework's double-click time.
        sendPointer (*editor, first.toFloat(), {}, time);
        sendPointer (*editor, first.toFloat(), left, time += 20);
        sendPointer (*editor, first.toFloat(), {}, time += 40);
        deliverPendingMessages();
        const auto afterFirst = valuesOf (pair.changed);

        sendPointer (*editor, second.toFloat(), {}, time += 20);
        sendPointer (*editor, second.toFloat(), left, time += 20);
        ASSERT_EQ (juce::Desktop::getInstance().getMainMouseSource().getNumberOfMultipleClicks(), 2) << "not a double click";
        sendPointer (*editor, second.toFloat(), {}, time += 40);
        deliverPendingMessages();
        ASSERT_TRUE (settled());
        const auto afterSecond = valuesOf (pair.changed);
        ASSERT_FALSE (near (afterFirst, before)) << "the first click changed nothing";
        ASSERT_FALSE (near (afterSecond, afterFirst)) << "the second click changed nothing";

        processor->undo();
        EXPECT_TRUE (near (valuesOf (pair.changed), afterFirst)) << "one undo took back more than the second click";
        processor->undo();
        EXPECT_TRUE (near (valuesOf (pair.changed), before)) << "the second undo did not take back the first click";

        closeAllPopups();
        editor.reset();
        processor.reset();
    }
}

// A double click on FX1 Mix with a change made with no press between its clicks (a key, the wheel), on
// another control or on FX1 Mix itself: the first click's step and the change's step have closed before
// the second click. The second click may not join a step that is no longer the first click's: one undo
// takes back the second click and leaves the change, the next takes back the change, the third the first
// click.
TEST_F (PressSteps, AChangeBetweenTheClicksOfADoubleClickStaysAStepOfItsOwn)
{
    const juce::Point<float> mix { 1040, 537 };
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);

    for (const auto* changed : { "filt_pan", "fx1_mix" })
    {
        SCOPED_TRACE (juce::String ("a change of ") + changed);
        ASSERT_NO_FATAL_FAILURE (openWithView ({ { "fx1_on", 1.0f }, { "fx1_mix", 0.8f } }));

        const std::vector<juce::String> ids { "fx1_mix", "filt_pan" };
        const auto before = valuesOf (ids);
        auto time = juce::Time::currentTimeMillis();

        sendPointer (*editor, mix, {}, time);
        sendPointer (*editor, mix, left, time += 20);
        sendPointer (*editor, mix, {}, time += 40);
        ASSERT_TRUE (settled());
        const auto afterFirst = valuesOf (ids);
        ASSERT_FALSE (near (afterFirst, before)) << "the first click did not move FX1 Mix";

        setParam (changed, 0.3f);
        ASSERT_TRUE (settled());
        const auto afterChange = valuesOf (ids);

        sendPointer (*editor, mix, left, time += 60);
        ASSERT_EQ (juce::Desktop::getInstance().getMainMouseSource().getNumberOfMultipleClicks(), 2) << "not a double click";
        sendPointer (*editor, mix, {}, time += 40);
        ASSERT_TRUE (settled());
        ASSERT_FALSE (near (valuesOf (ids), afterChange)) << "the double click did not move FX1 Mix";

        processor->undo();
        EXPECT_TRUE (near (valuesOf (ids), afterChange)) << "the undo of the second click took the change before it back";
        processor->undo();
        EXPECT_TRUE (near (valuesOf (ids), afterFirst)) << "the second undo did not take back the change alone";
        processor->undo();
        EXPECT_TRUE (near (valuesOf (ids), before));

        closeAllPopups();
        editor.reset();
        processor.reset();
    }
}

// Every release the controls of a window hear.
struct Releases : juce::MouseListener
{
    void mouseUp (const juce::MouseEvent&) override { ++count; }
    int count = 0;
};

// A press lost with an editor that a host took off the desktop before deleting it (a Windows VST3 host
// does): the editor found no window to end the press through. Two ways on: another instance's editor
// stands, the pointer resting over its step grid, and none of its controls may hear the lost press's
// release; or none stands, and the next editor opened ends the press before its first click, which acts.
TEST_F (PressSteps, APressLostWithAWindowTakenOffTheDesktopEndsUnheard)
{
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    const juce::Point<float> reso { 612, 210 }, overGrid { 150, 380 }, post { 402, 101 };

    for (const auto anotherStands : { true, false })
    {
        SCOPED_TRACE (anotherStands ? "another instance's editor stands" : "no window stands");
        QvtarvexAudioProcessor otherProcessor;
        std::unique_ptr<QvtarvexAudioProcessorEditor> otherEditor;
        Releases heardByOther;

        if (anotherStands)
        {
            {
                const qv::HostParameterSet fromHost;
                otherProcessor.getValueTreeState().getParameter ("m1_typ")->setValueNotifyingHost (0.5f);
            }

            otherEditor.reset (dynamic_cast<QvtarvexAudioProcessorEditor*> (otherProcessor.createEditor()));
            showOnDesktop (*otherEditor);
            otherEditor->addMouseListener (&heardByOther, true);
        }

        ASSERT_NO_FATAL_FAILURE (openWithView ({}));

        auto time = juce::Time::currentTimeMillis();
        sendPointer (*editor, reso, {}, time);
        sendPointer (*editor, reso, left, time += 20);
        sendPointer (*editor, reso - juce::Point<float> (0, 12), left, time += 20);
        const auto resoDragged = param ("svf_reso");
        juce::Desktop::setMousePosition (overGrid.toInt());

        editor->removeFromDesktop();
        editor.reset();

        if (anotherStands)
        {
            EXPECT_EQ (heardByOther.count, 0) << "a control of the other editor heard the lost press's release";
            EXPECT_FALSE (juce::Desktop::getInstance().getMainMouseSource().isDragging()) << "the lost press outlived its editor";
            otherEditor->removeMouseListener (&heardByOther);
            otherEditor.reset();
            continue;
        }

        ASSERT_TRUE (juce::Desktop::getInstance().getMainMouseSource().isDragging()) << "the press ended with no window to end it through";

        // Beside the window the new editor opens in, so that the system tells it of no pointer before the click.
        juce::Desktop::setMousePosition ({ 1250, 900 });
        openEditor();
        showOnDesktop (*editor);
        EXPECT_FALSE (juce::Desktop::getInstance().getMainMouseSource().isDragging()) << "the lost press outlived the opening";

        // The first event in the new window is the click.
        ASSERT_EQ (param ("svf_drive_prepost"), 0.0f);
        sendPointer (*editor, post, left, time += 500);
        sendPointer (*editor, post, {}, time += 40);
        EXPECT_TRUE (waitUntil ([this] { return param ("svf_drive_prepost") == 1.0f; }, 10000)) << "the first click after the opening did nothing";
        EXPECT_EQ (param ("svf_reso"), resoDragged);
    }
}

// A drag of the Reso knob while the host plays: a host hands the plug-in's own edits back to it with its
// next block, and one taken before the drag's last change arrives after it (a value of the drag's, then
// its last one again). Those are the user's values, not the host's: one undo takes the drag back.
TEST_F (PressSteps, TheHostsEchoOfTheDragsOwnValuesLeavesItUndoable)
{
    ASSERT_NO_FATAL_FAILURE (openWithView ({}));

    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    const juce::Point<float> reso { 612, 210 };
    const auto before = param ("svf_reso");
    std::vector<float> dragged;
    auto time = juce::Time::currentTimeMillis();

    sendPointer (*editor, reso, {}, time);
    sendPointer (*editor, reso, left, time += 20);

    for (int k = 1; k <= 4; ++k)
    {
        sendPointer (*editor, reso - juce::Point<float> (0, 4.0f * (float) k), left, time += 20);
        dragged.push_back (param ("svf_reso"));
    }

    sendPointer (*editor, reso - juce::Point<float> (0, 16), {}, time += 20);
    ASSERT_NE (dragged[2], dragged[3]);

    // The host's audio thread hands back the drag's third value, then its last.
    for (const auto echoed : { dragged[2], dragged[3] })
        std::thread ([this, echoed] { setParam ("svf_reso", echoed); }).join();

    ASSERT_TRUE (settled());
    ASSERT_EQ (param ("svf_reso"), dragged[3]);
    processor->undo();
    EXPECT_EQ (param ("svf_reso"), before) << "the undo left the drag";
    processor->redo();
    EXPECT_EQ (param ("svf_reso"), dragged[3]);
}
