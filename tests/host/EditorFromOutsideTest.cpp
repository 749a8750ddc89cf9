// The open editor as the host sees and hears it, through each format's real window: what a randomize,
// its undo and redo leave behind, what an editor opened on a random state tells the host (nothing), and
// which channel each level bar shows.
#include "support/PictureMeasure.h"
#include "support/SavedStates.h"
#include "EditorInput.h"
#include "EditorScreenshot.h"

#include <algorithm>
#include <array>

namespace
{
using namespace qvtest;
using Kind = qvhost::HostEvent::Kind;

// Points of the window at 100 %: the randomizer's "FX Type" option and FX1's "R", the menu bar's undo
// and redo.
constexpr juce::Point<int> fxTypeOption { 57, 661 };
constexpr juce::Point<int> randomizeFx1 { 368, 631 };
constexpr juce::Point<int> undoButton { 940, 22 };
constexpr juce::Point<int> redoButton { 986, 22 };
constexpr juce::Point<int> modDepExpSwitch { 858, 21 };

// The IDs of the parameters edited among the events, as one text.
std::string edited (const std::vector<qvhost::HostEvent>& events)
{
    juce::StringArray ids;

    for (const auto& event : events)
        if (event.kind == Kind::edit || event.kind == Kind::gestureBegin || event.kind == Kind::gestureEnd)
            ids.addIfNotAlreadyThere (paramTable().paramIds[event.index]);

    return ids.joinIntoString (" ").toStdString();
}

class EditorFromOutside : public EachFormat {};

// FX1 randomized by its "R" with the effect type among what it may change: the host hears each change,
// and then nothing more: no restore of the type two seconds later, the values stay as the randomize
// left them, closed and opened again too. The editor's undo gives the randomized parameters their
// values from before it back, and redo the randomized ones, which stay.
TEST_P (EditorFromOutside, ARandomizeAndItsUndoAndRedoStayAsTheyLeftTheParameters)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    ASSERT_FALSE (plugin->openEditor().isEmpty());
    ASSERT_TRUE (waitForEditorShown (*plugin)) << "the editor never showed";
    qvhost::EditorHand hand (*plugin);
    ASSERT_TRUE (hand.isReady()) << hand.getError();

    ASSERT_TRUE (hand.click (fxTypeOption)) << hand.getError();
    ASSERT_TRUE (waitFor (*plugin, [&] { return plugin->getParameter (paramIndex ("rndopt_f")) == 1.0f; }));

    // The option's undo step closes 60 ms after the click, which nothing outside shows.
    hand.wait (300);
    const auto before = allValues (*plugin);
    plugin->takeHostEvents();
    ASSERT_TRUE (hand.click (randomizeFx1)) << hand.getError();
    ASSERT_TRUE (waitFor (*plugin, [&] { return ! differing (before, allValues (*plugin)).empty(); })) << "the randomize changed nothing";

    // Room for what follows the first writes on the loop's next turns.
    hand.wait (300);
    const auto randomized = allValues (*plugin);
    const auto heard = plugin->takeHostEvents();

    // Every change reached the host as an edit of its final value.
    for (size_t i = 0; i < before.size(); ++i)
    {
        if (before[i] == randomized[i])
            continue;

        float last = -1.0f;

        for (const auto& event : heard)
            if (event.kind == Kind::edit && event.index == (int) i)
                last = event.value;

        EXPECT_EQ (last, randomized[i]) << paramTable().paramIds[(int) i];
    }

    const auto staysFor = [&] (const std::vector<float>& expected, const char* after)
    {
        plugin->runHostLoop (2000);
        EXPECT_EQ (edited (plugin->takeHostEvents()), "") << "edited in the two seconds after " << after;
        EXPECT_EQ (differing (allValues (*plugin), expected), "") << "changed in the two seconds after " << after;
    };

    staysFor (randomized, "the randomize");

    plugin->closeEditor();
    plugin->pumpMessages (200);
    EXPECT_EQ (differing (allValues (*plugin), randomized), "") << "changed by closing the editor";
    ASSERT_FALSE (plugin->openEditor().isEmpty());
    ASSERT_TRUE (waitForEditorShown (*plugin)) << "the editor never showed";
    plugin->pumpMessages (500);
    EXPECT_EQ (edited (plugin->takeHostEvents()), "") << "edited by opening the editor again";
    EXPECT_EQ (differing (allValues (*plugin), randomized), "") << "changed by opening the editor again";

    qvhost::EditorHand secondHand (*plugin);
    ASSERT_TRUE (secondHand.isReady()) << secondHand.getError();
    ASSERT_TRUE (secondHand.click (undoButton)) << secondHand.getError();
    EXPECT_TRUE (waitFor (*plugin, [&] { return allValues (*plugin) != randomized; })) << "the undo changed nothing";
    secondHand.wait (300);
    auto undone = randomized;

    for (size_t i = 0; i < undone.size(); ++i)
        if (before[i] != randomized[i])
            undone[i] = before[i];

    EXPECT_EQ (differing (allValues (*plugin), undone), "") << "differ from before the randomize after its undo";
    plugin->takeHostEvents();

    const auto afterUndo = allValues (*plugin);
    ASSERT_TRUE (secondHand.click (redoButton)) << secondHand.getError();
    EXPECT_TRUE (waitFor (*plugin, [&] { return allValues (*plugin) != afterUndo; })) << "the redo changed nothing";
    secondHand.wait (300);
    EXPECT_EQ (differing (allValues (*plugin), randomized), "") << "differ from the randomize after its redo";
    plugin->takeHostEvents();
    staysFor (randomized, "the redo");
    plugin->closeEditor();
}

// Every parameter at a random value, the editor opened and closed three times: the host hears no edit
// and no gesture, whatever the values.
TEST_P (EditorFromOutside, AnEditorOpenedOnARandomStateTellsTheHostNothing)
{
    for (const juce::int64 seed : { 11, 12 })
    {
        SCOPED_TRACE ("seed " + std::to_string (seed));
        auto plugin = load();
        ASSERT_NE (plugin, nullptr);
        juce::Random random (seed);

        for (int i = 0; i < plugin->getNumParameters(); ++i)
            plugin->setParameter (i, random.nextFloat());

        applyChanges (*plugin, 44100.0, 512);

        // The crossover switches' answer to the sets comes from the plug-in's poll, late on a busy
        // machine: it belongs to the sets, not to an opening.
        ASSERT_TRUE (waitForHostSetsTakenIn (*plugin)) << savedPresetName (*plugin);
        plugin->takeHostEvents();

        for (int opening = 1; opening <= 3; ++opening)
        {
            ASSERT_FALSE (plugin->openEditor().isEmpty());
            EXPECT_TRUE (waitForEditorShown (*plugin)) << "the editor never showed";
            plugin->pumpMessages (600);
            plugin->closeEditor();
            plugin->pumpMessages (100);
            EXPECT_EQ (edited (plugin->takeHostEvents()), "") << "opening " << opening;
        }
    }
}

// "Mod Dep Exp" is saved with the project but is no parameter: each click on it reaches the host as a
// change of the plug-in's state (so the host marks the project as changed), not as an edit, and the
// state the host then saves holds it. Opening the editor tells the host nothing of the kind.
TEST_P (EditorFromOutside, TheModDepExpSwitchTellsTheHostTheSavedStateChanged)
{
    const auto savedSwitch = [] (qvhost::HostedPlugin& p)
    {
        const auto state = p.getState();
        const std::string text (static_cast<const char*> (state.getData()), state.getSize());
        return text.find ("moddepexp=\"1\"") != std::string::npos ? 1 : text.find ("moddepexp=\"0\"") != std::string::npos ? 0 : -1;
    };

    const auto stateNotices = [] (const std::vector<qvhost::HostEvent>& events)
    {
        return std::count_if (events.begin(), events.end(), [] (const auto& e) { return e.kind == Kind::stateChanged; });
    };

    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    plugin->takeHostEvents();
    ASSERT_FALSE (plugin->openEditor().isEmpty());
    ASSERT_TRUE (waitForEditorShown (*plugin)) << "the editor never showed";
    plugin->pumpMessages (500);
    EXPECT_EQ (stateNotices (plugin->takeHostEvents()), 0) << "the opening told the host of a change";

    qvhost::EditorHand hand (*plugin);
    ASSERT_TRUE (hand.isReady()) << hand.getError();
    auto expected = savedSwitch (*plugin);
    ASSERT_NE (expected, -1);

    for (int click = 1; click <= 2; ++click)
    {
        SCOPED_TRACE ("click " + std::to_string (click));
        ASSERT_TRUE (hand.click (modDepExpSwitch)) << hand.getError();
        expected = 1 - expected;

        EXPECT_TRUE (waitFor (*plugin, [&] { return savedSwitch (*plugin) == expected; })) << savedSwitch (*plugin);

        // The notice, then a moment for any edit that should not come.
        std::vector<qvhost::HostEvent> heard;
        waitFor (*plugin, [&]
        {
            const auto news = plugin->takeHostEvents();
            heard.insert (heard.end(), news.begin(), news.end());
            return stateNotices (heard) > 0;
        });
        plugin->pumpMessages (200);
        const auto late = plugin->takeHostEvents();
        heard.insert (heard.end(), late.begin(), late.end());
        EXPECT_GE (stateNotices (heard), 1) << "the host was not told";
        EXPECT_EQ (edited (heard), "");
    }

    plugin->closeEditor();
}

// A tone on one input channel, the editor open while it plays: of the input section's two level bars
// and the output section's two, only the bars of that channel light.
TEST_P (EditorFromOutside, EachLevelBarShowsItsOwnChannel)
{
    constexpr double rate = 44100.0;
    constexpr int block = 512;
    auto plugin = load (rate, block);
    ASSERT_NE (plugin, nullptr);
    ASSERT_FALSE (plugin->openEditor().isEmpty());
    ASSERT_TRUE (waitForEditorShown (*plugin)) << "the editor never showed";

    // The bars of the input and output sections, left then right, in the window at 100 %.
    const juce::Rectangle<int> bars[] = { { 700, 595, 32, 71 }, { 735, 595, 32, 71 }, { 1108, 595, 32, 71 }, { 1142, 595, 32, 71 } };
    const char* const names[] = { "input left", "input right", "output left", "output right" };

    // Plays blocks of a tone on one channel (or silence) in real time while the editor's meters run,
    // then reads the bars' mean brightness.
    const auto play = [&] (int channel, int blocks)
    {
        const auto tone = sine (rate, 440.0, 0.5f, block * blocks);
        juce::AudioBuffer<float> out (2, block);

        juce::AudioBuffer<float> input (2, block);

        for (int b = 0; b < blocks; ++b)
        {
            input.clear();

            if (channel >= 0)
                input.copyFrom (channel, 0, tone, channel, b * block, block);

            plugin->process (input.getArrayOfReadPointers(), out.getArrayOfWritePointers(), block, nullptr);
            plugin->pumpMessages (10);
        }

        juce::String error;
        const auto image = qvhost::captureEditorWindow (*plugin, { -1, -1 }, error);
        EXPECT_TRUE (image.isValid()) << error;
        std::array<float, 4> lit {};

        for (size_t i = 0; i < lit.size(); ++i)
            lit[i] = image.isValid() ? meanColour (image, bars[i]).getPerceivedBrightness() : 0.0f;

        return lit;
    };

    const auto dark = play (-1, 40);

    // The bars follow the editor's meter timer, which a busy machine runs late: more of the signal
    // then, up to a limit, until the bars show it.
    const auto allDark = [&] (const std::array<float, 4>& l)
    {
        for (size_t i = 0; i < l.size(); ++i)
            if (l[i] >= dark[i] + 0.02f)
                return false;

        return true;
    };

    const auto channelLit = [&] (const std::array<float, 4>& l, int channel)
    {
        for (size_t i = 0; i < l.size(); ++i)
            if ((int) (i % 2) == channel && l[i] <= dark[i] + 0.1f)
                return false;

        return true;
    };

    for (const int channel : { 0, 1 })
    {
        SCOPED_TRACE (channel == 0 ? "left" : "right");

        // Silence first until every bar has fallen again.
        if (channel > 0)
        {
            auto fallen = play (-1, 150);

            for (int more = 0; more < 100 && ! allDark (fallen); ++more)
                fallen = play (-1, 10);
        }

        auto lit = play (channel, 80);

        for (int more = 0; more < 100 && ! channelLit (lit, channel); ++more)
            lit = play (channel, 10);

        for (size_t i = 0; i < lit.size(); ++i)
        {
            if ((int) (i % 2) == channel)
                EXPECT_GT (lit[i], dark[i] + 0.1f) << names[i] << " stays dark";
            else
                EXPECT_LT (lit[i], dark[i] + 0.02f) << names[i] << " lights";
        }
    }

    plugin->closeEditor();
}

INSTANTIATE_TEST_SUITE_P (Formats, EditorFromOutside, ::testing::Values (Format::vst3, Format::vst2), formatName);
} // namespace
