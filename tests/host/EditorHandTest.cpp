// The host's hand on the editor: real X events (XTEST) reach the plug-in's controls through each
// format's wrapper, and the host hears what the plug-in tells it, on the thread it comes on; the same
// through `qvhost editor --click ... --watch`.
#include "support/ChainHelpers.h"
#include "EditorInput.h"

namespace
{
using namespace qvtest;
using Kind = qvhost::HostEvent::Kind;

// Points of the window at 100 %: the output section's Bypass switch and FX1's type menu.
constexpr juce::Point<int> bypassSwitch { 1043, 648 };
constexpr juce::Point<int> fx1TypeMenu { 918, 538 };

std::vector<qvhost::HostEvent> eventsOf (const std::vector<qvhost::HostEvent>& events, int index)
{
    std::vector<qvhost::HostEvent> found;

    for (const auto& event : events)
        if (event.index == index)
            found.push_back (event);

    return found;
}

class EditorHandInTheHost : public EachFormat {};

TEST_P (EditorHandInTheHost, ClicksAndKeysReachTheirParametersAndTheHostHearsEachGestureOnItsMessageThread)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    setRaw (*plugin, "fx1_on", 1);
    ASSERT_FALSE (plugin->openEditor().isEmpty());
    ASSERT_TRUE (waitForEditorShown (*plugin)) << "the editor never showed";
    ASSERT_TRUE (qvhost::waitForSettledEditor (*plugin)) << "FX1's switch never showed on";
    plugin->takeHostEvents();

    qvhost::EditorHand hand (*plugin);
    ASSERT_TRUE (hand.isReady()) << hand.getError();

    const auto bypass = paramIndex ("out_byp");
    ASSERT_TRUE (hand.click (bypassSwitch)) << hand.getError();

    // The gesture's end comes last; then a moment for anything that should not follow it.
    std::vector<qvhost::HostEvent> heard;
    const auto record = [&] (int index)
    {
        for (const auto& event : eventsOf (plugin->takeHostEvents(), index))
            heard.push_back (event);
    };

    EXPECT_TRUE (waitFor (*plugin, [&] { record (bypass); return ! heard.empty() && heard.back().kind == Kind::gestureEnd; }));
    hand.wait (200);
    record (bypass);
    EXPECT_EQ (plugin->getParameter (bypass), 1.0f);

    const auto clicked = heard;
    ASSERT_EQ (clicked.size(), 3u);
    EXPECT_EQ (clicked[0].kind, Kind::gestureBegin);
    EXPECT_EQ (clicked[1].kind, Kind::edit);
    EXPECT_EQ (clicked[1].value, 1.0f);
    EXPECT_EQ (clicked[2].kind, Kind::gestureEnd);

    for (const auto& event : clicked)
        EXPECT_TRUE (event.onMessageThread && ! event.inHostCall);

    // The type menu opened by a click, two items down by the keyboard and taken with Return.
    const auto type = paramIndex ("fx1_typ");
    ASSERT_TRUE (hand.click (fx1TypeMenu)) << hand.getError();

    for (auto* key : { "Down", "Down", "Return" })
        ASSERT_TRUE (hand.key (key)) << hand.getError();

    EXPECT_TRUE (waitFor (*plugin, [&] { return std::abs (plugin->getParameter (type) - 2.0f / 17.0f) < 1.0e-6f; }));
    EXPECT_FLOAT_EQ (plugin->getParameter (type), 2.0f / 17.0f);
    heard.clear();
    EXPECT_TRUE (waitFor (*plugin, [&] { record (type); return ! heard.empty(); })) << "the host heard nothing of the pick";

    // The host's own set is no edit of the plug-in's.
    plugin->setParameter (bypass, 0.0f);
    hand.wait (200);
    EXPECT_TRUE (eventsOf (plugin->takeHostEvents(), bypass).empty());
    plugin->closeEditor();
}

INSTANTIATE_TEST_SUITE_P (Formats, EditorHandInTheHost, ::testing::Values (Format::vst3, Format::vst2), formatName);

TEST (EditorActions, AreReadInTheirOrderAndAMalformedOneIsRefused)
{
    using A = qvhost::EditorAction::Kind;
    std::vector<qvhost::EditorAction> actions;
    juce::String error;

    ASSERT_TRUE (qvhost::parseEditorActions ({ "--set", "x=1", "--click", "10,20", "--right", "--drag", "5,6,-7,80", "--wheel",
                                               "1,2,-3", "--key", "ctrl+z", "--click", "3,4", "--double", "--pause", "250", "--watch" },
                                             actions, error)) << error;
    ASSERT_EQ (actions.size(), 6u);
    EXPECT_EQ (actions[0].kind, A::rightClick);
    EXPECT_EQ (actions[0].at, juce::Point<int> (10, 20));
    EXPECT_EQ (actions[1].kind, A::drag);
    EXPECT_EQ (actions[1].delta, juce::Point<int> (-7, 80));
    EXPECT_EQ (actions[2].kind, A::wheel);
    EXPECT_EQ (actions[2].amount, -3);
    EXPECT_EQ (actions[3].keys, "ctrl+z");
    EXPECT_EQ (actions[4].kind, A::doubleClick);
    EXPECT_EQ (actions[5].amount, 250);

    for (const auto& bad : { juce::StringArray { "--click", "10" }, juce::StringArray { "--drag", "1,2,3" },
                             juce::StringArray { "--wheel", "1,2,x" }, juce::StringArray { "--click" },
                             juce::StringArray { "--right" }, juce::StringArray { "--wheel", "1,2,3", "--right" },
                             juce::StringArray { "--click", "1,,2" } })
    {
        actions.clear();
        error.clear();
        EXPECT_FALSE (qvhost::parseEditorActions (bad, actions, error)) << bad.joinIntoString (" ");
        EXPECT_TRUE (error.isNotEmpty());
    }
}

// The command line of the same: a drag of Amp past its top and a click on Bypass, watched.
TEST (EditorHandCommand, WatchPrintsEveryEditAndGestureAfterItsAction)
{
    juce::ChildProcess host;
    ASSERT_TRUE (host.start (juce::StringArray { "xvfb-run", "-a", "-s", "-screen 0 1280x1024x24",
                                                 juce::File (QV_QVHOST_PATH).getFullPathName(), "editor",
                                                 pluginFile (Format::vst2).getFullPathName(), "--click",
                                                 juce::String (bypassSwitch.x) + "," + juce::String (bypassSwitch.y),
                                                 "--key", "no_such_key", "--watch", "--out",
                                                 juce::File::createTempFile (".png").getFullPathName() }));
    const auto text = host.readAllProcessOutput();
    ASSERT_TRUE (host.waitForProcessToFinish (60000));

    // The click is reported with its edits; the unknown key then stops the run with its reason.
    EXPECT_EQ (host.getExitCode(), 1u) << text;
    EXPECT_TRUE (text.contains ("click 1043,648:\n  begin out_byp message\n  edit out_byp 1.000000 message\n  end out_byp message")) << text;
    EXPECT_TRUE (text.contains ("key no_such_key: no key \"no_such_key\" on this X server")) << text;
}
} // namespace
