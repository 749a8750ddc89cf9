// The editor used while a host goes about its own business, through each format's real window and real
// X input: the host plays automation on its audio thread and saves when it likes. Undo takes back the
// user's own clicks and nothing the automation did; an undone type pick leaves every type's remembered
// controls as they were; a drawing saved at once is in the state; a type picked at once restores.
#include "support/SavedStates.h"
#include "support/HostAudioThread.h"
#include "support/FilterModePicture.h"
#include "EditorInput.h"
#include "effects/FxTypeInfoTable.h"

#include <thread>

namespace
{
using namespace qvtest;
using Kind = qvhost::HostEvent::Kind;

// Points of the window at 100 %.
constexpr juce::Point<int> undoButton { 940, 22 };
constexpr juce::Point<int> redoButton { 986, 22 };
constexpr juce::Point<int> driveBeforeFilter { 347, 101 };  // "Pre": svf_drive_prepost 0
constexpr juce::Point<int> driveAfterFilter { 402, 101 };   // "Post": svf_drive_prepost 1
constexpr juce::Point<int> filterType2 { 229, 104 };        // "Type2": svf_ftype 1
constexpr juce::Point<int> filterAmpKnob { 891, 96 };
constexpr juce::Point<int> resoKnob { 612, 210 };
constexpr juce::Point<int> fx1TypeMenu { 918, 538 };
constexpr juce::Point<int> fxTypeOption { 57, 661 };        // the randomizer's "FX Type"
constexpr juce::Point<int> randomizeFx1 { 368, 631 };
constexpr juce::Point<int> eqSwitch { 1012, 71 };
constexpr juce::Point<int> lfoRateKnob { 591, 404 };        // MOD1's LFO page: m1_lfo_rate
constexpr juce::Point<int> limiterSwitch { 1044, 610 };
constexpr juce::Point<int> colourButton { 1050, 20 };
constexpr juce::Point<int> tooltipStrip { 300, 693 };

// On MOD1's step LFO page: step k's column (from 1) and its on/off switch.
constexpr juce::Point<int> stepColumn (int k) { return { 129 + 42 * (k - 1), 400 }; }
constexpr juce::Point<int> stepSwitch (int k) { return { 129 + 42 * (k - 1), 497 }; }

// MOD1's envelope field, and a point in it by its shares of the field's width and height.
const juce::Rectangle<int> envelopeField (109, 339, 670, 170);

juce::Point<int> inField (float x, float y)
{
    return { envelopeField.getX() + juce::roundToInt (x * (float) envelopeField.getWidth()),
             envelopeField.getY() + juce::roundToInt (y * (float) envelopeField.getHeight()) };
}

// The host's audio thread, moving one parameter every block as automation does: a slow triangle between
// 0.2 and 0.8, never at rest.
struct Automation : HostAudioThread
{
    Automation (qvhost::HostedPlugin& p, int index)
        : HostAudioThread (p, 44100.0, 512, [&p, index] (int block)
                           {
                               const auto phase = (float) (block % 200) / 100.0f;
                               p.setParameter (index, 0.2f + 0.6f * (phase < 1.0f ? phase : 2.0f - phase));
                           })
    {
    }
};

// The editor's picture: the mean of each colour channel over the window above the tooltip strip (whose
// text follows the pointer), which the base colour moves.
juce::Colour meanColour (qvhost::HostedPlugin& plugin)
{
    juce::String error;
    const auto picture = qvhost::captureEditorWindow (plugin, { -1, -1 }, error);
    double sums[3] {};
    double count = 0.0;

    for (int y = 0; y < picture.getHeight() * 680 / 711; y += 2)
    {
        for (int x = 0; x < picture.getWidth(); x += 2)
        {
            const auto c = picture.getPixelAt (x, y);
            sums[0] += c.getRed();
            sums[1] += c.getGreen();
            sums[2] += c.getBlue();
            count += 1.0;
        }
    }

    if (count == 0.0)
        return {};

    return juce::Colour ((juce::uint8) juce::roundToInt (sums[0] / count), (juce::uint8) juce::roundToInt (sums[1] / count),
                         (juce::uint8) juce::roundToInt (sums[2] / count));
}

// Ways a window leaves the screen while its editor lives.
struct Leaving
{
    const char* name;
    bool unmaps;
};

const Leaving leavings[] = { { "the host hides its window", false }, { "the window is unmapped behind the host's back", true } };

std::vector<qvhost::HostEvent> editsOf (const std::vector<qvhost::HostEvent>& events, int index)
{
    std::vector<qvhost::HostEvent> found;

    for (const auto& event : events)
        if (event.kind == Kind::edit && event.index == index)
            found.push_back (event);

    return found;
}

bool near (float a, float b)
{
    return std::abs (a - b) < 1.0e-5f;
}

// The gestures the host heard begin and end on one parameter.
struct Gestures
{
    void add (const std::vector<qvhost::HostEvent>& events, int index)
    {
        for (const auto& event : events)
        {
            begun += event.kind == Kind::gestureBegin && event.index == index ? 1 : 0;
            ended += event.kind == Kind::gestureEnd && event.index == index ? 1 : 0;
        }
    }

    bool balanced() const { return begun > 0 && ended == begun; }

    int begun = 0, ended = 0;
};

// FX1's knobs, switches and mix as the host reads them (normalised).
struct FxControls
{
    std::array<float, 9> values {};

    bool operator== (const FxControls& other) const { return values == other.values; }
    bool operator!= (const FxControls& other) const { return ! operator== (other); }
};

FxControls fx1Controls (qvhost::HostedPlugin& plugin)
{
    FxControls c;
    int k = 0;

    for (auto* id : { "fx1_k1", "fx1_k2", "fx1_k3", "fx1_k4", "fx1_b1", "fx1_b2", "fx1_b3", "fx1_b4", "fx1_mix" })
        c.values[(size_t) k++] = plugin.getParameter (paramIndex (id));

    return c;
}

// Normalised values as text, four places each.
template <typename Values>
std::string describe (const Values& values)
{
    juce::StringArray parts;

    for (auto v : values)
        parts.add (juce::String (v, 4));

    return parts.joinIntoString (" ").toStdString();
}

std::string describe (const FxControls& c)
{
    return describe (c.values);
}

// What a slot remembers of a type it never ran: the type table's knobs and mix, every switch off.
FxControls typeDefaults (int type)
{
    const auto& row = fxTypeRows[(size_t) type];
    FxControls c;

    for (int k = 0; k < numFxKnobs; ++k)
        c.values[(size_t) k] = row.defaultKnobs[(size_t) k];

    c.values[8] = row.defaultMix;
    return c;
}

int fx1Type (qvhost::HostedPlugin& plugin)
{
    return juce::roundToInt (plugin.getParameter (paramIndex ("fx1_typ")) * 17.0f);
}

class EditorAtTheHostsPace : public EachFormat
{
protected:
    // Opens the editor and waits until the views the host's sets before the opening asked for are on
    // screen: a section that polls for its view may show the old one for a while after the opening.
    void openWithHand()
    {
        ASSERT_FALSE (plugin->openEditor().isEmpty());
        ASSERT_TRUE (waitForEditorShown (*plugin)) << "the editor never showed";
        ASSERT_TRUE (qvhost::waitForSettledEditor (*plugin)) << "the editor's picture never held still";
        hand = std::make_unique<qvhost::EditorHand> (*plugin);
        ASSERT_TRUE (hand->isReady()) << hand->getError();
    }

    // A new instance with Reso at 0.5, its editor open under the hand.
    void openAtReso()
    {
        plugin = load();
        ASSERT_NE (plugin, nullptr);
        plugin->setParameter (paramIndex ("svf_reso"), 0.5f);
        openWithHand();
    }

    float reso() { return plugin->getParameter (paramIndex ("svf_reso")); }

    // Takes the editor's window off the screen (away) or brings it back: the host hides or shows it, or
    // the window is unmapped or mapped behind the host's back, as a window manager minimising it does.
    bool takeWindow (bool unmaps, bool away)
    {
        if (unmaps)
            return hand->setWindowMapped (! away);

        plugin->getEditorWindow()->setVisible (! away);
        return true;
    }

    void TearDown() override
    {
        hand.reset();

        if (plugin != nullptr)
            plugin->closeEditor();
    }

    void click (juce::Point<int> at, int waitMs = 300)
    {
        ASSERT_TRUE (hand->click (at)) << hand->getError();
        hand->wait (waitMs);
    }

    // Picks a type in FX1's type box as a user does: the list opened by a click, the arrow keys, Return.
    void pickFx1Type (int type)
    {
        const auto from = fx1Type (*plugin);
        ASSERT_NE (from, type);
        ASSERT_TRUE (hand->click (fx1TypeMenu)) << hand->getError();

        for (int k = 0; k < std::abs (type - from); ++k)
            ASSERT_TRUE (hand->key (type > from ? "Down" : "Up")) << hand->getError();

        ASSERT_TRUE (hand->key ("Return")) << hand->getError();
        ASSERT_TRUE (waitFor (*plugin, [this, type] { return fx1Type (*plugin) == type; })) << "the pick reached the parameter";

        // The pick restores the type's controls in the same call; the rest lets the plug-in close the
        // pick's undo step (60 ms after it), which nothing outside shows.
        hand->wait (300);
    }

    // A click on undo or redo and the wait for the FX1 type it brings back; false when it never came.
    bool stepTo (juce::Point<int> button, int type)
    {
        if (! hand->click (button))
            return false;

        return waitFor (*plugin, [this, type] { return fx1Type (*plugin) == type; });
    }

    std::unique_ptr<qvhost::HostedPlugin> plugin;
    std::unique_ptr<qvhost::EditorHand> hand;
};
} // namespace

// Automation plays on Filter Amp while the user clicks "Post", and a second later "Type2": one undo
// takes back "Type2" alone, and the host hears no value of Filter Amp from it. With the automation on the
// parameter the user turned last, that undo leaves the parameter to the automation (whose value it
// holds by then) and the next undo takes back the click before it.
TEST_P (EditorAtTheHostsPace, AnUndoTakesBackOnlyTheUsersLastEditWhileAutomationPlays)
{
    plugin = load();
    ASSERT_NE (plugin, nullptr);
    openWithHand();

    const auto amp = paramIndex ("filt_amp"), post = paramIndex ("svf_drive_prepost"), type = paramIndex ("svf_ftype");
    const auto is = [this] (int index, float v) { return [this, index, v] { return plugin->getParameter (index) == v; }; };
    ASSERT_EQ (plugin->getParameter (post), 0.0f);
    ASSERT_EQ (plugin->getParameter (type), 0.0f);
    ASSERT_EQ (savedPresetName (*plugin), "Preset");

    {
        SCOPED_TRACE ("automation on another parameter");
        Automation automation (*plugin, amp);
        ASSERT_TRUE (waitFor (*plugin, [&] { return automation.blocks.load() > 0; }));

        click (driveAfterFilter, 100);
        ASSERT_TRUE (waitFor (*plugin, is (post, 1.0f)));
        EXPECT_TRUE (waitFor (*plugin, [this] { return savedPresetName (*plugin) == "Preset*"; }))
            << "the preset is marked modified while automation plays: " << savedPresetName (*plugin);

        // The click's undo step closes 60 ms after it, which nothing outside shows.
        hand->wait (900);
        click (filterType2, 100);
        ASSERT_TRUE (waitFor (*plugin, is (type, 1.0f)));

        // A second of automation or more before the undo, as a user takes.
        hand->wait (1000);
        EXPECT_TRUE (waitFor (*plugin, [&] { return automation.blocks.load() > 100; })) << automation.blocks.load();

        plugin->takeHostEvents();
        click (undoButton, 100);
        EXPECT_TRUE (waitFor (*plugin, is (type, 0.0f))) << "the last click was taken back";
        const auto heard = plugin->takeHostEvents();
        EXPECT_EQ (plugin->getParameter (post), 1.0f) << "the click before it stays";
        EXPECT_TRUE (editsOf (heard, amp).empty()) << "the undo wrote the automated parameter";
        EXPECT_FALSE (editsOf (heard, type).empty());
    }

    {
        SCOPED_TRACE ("automation on the parameter the user edits");
        click (filterType2, 100);
        ASSERT_TRUE (waitFor (*plugin, is (type, 1.0f)));

        // The rests let the plug-in close the click's undo step and the wheel's (60 ms after each),
        // which nothing outside shows.
        hand->wait (900);
        Automation automation (*plugin, amp);
        ASSERT_TRUE (waitFor (*plugin, [&] { return automation.blocks.load() > 0; }));
        hand->wait (300);
        plugin->takeHostEvents();
        ASSERT_TRUE (hand->wheel (filterAmpKnob, 1)) << hand->getError();
        EXPECT_TRUE (waitFor (*plugin, [this, amp]
                              {
                                  for (const auto& e : plugin->takeHostEvents())
                                      if ((e.kind == Kind::gestureEnd || e.kind == Kind::edit) && e.index == amp)
                                          return true;

                                  return false;
                              }))
            << "the wheel turn reached the host";
        hand->wait (1000);

        // The undo of the wheel turn changes nothing the host sees (the automation holds the value), so
        // only a rest lets it land; a late one shows in the second undo's look.
        plugin->takeHostEvents();
        click (undoButton, 500);
        auto heard = plugin->takeHostEvents();
        EXPECT_TRUE (editsOf (heard, amp).empty()) << "the undo wrote over the automation";
        EXPECT_EQ (plugin->getParameter (type), 1.0f) << "one undo took back more than the wheel turn";

        click (undoButton, 100);
        EXPECT_TRUE (waitFor (*plugin, is (type, 0.0f))) << "the click before the wheel turn is the next undo";
        heard = plugin->takeHostEvents();
        EXPECT_TRUE (editsOf (heard, amp).empty());
        EXPECT_EQ (plugin->getParameter (post), 1.0f);
    }
}

// The Reso knob dragged up in two parts with the button held between them while the hand rests: one
// undo takes the whole drag back and a redo brings it all back. Two drags a second apart are two steps.
TEST_P (EditorAtTheHostsPace, ADragIsOneUndoStepHoweverLongTheHandRests)
{
    openAtReso();
    const auto value = [this] { return reso(); };

    // Five moves of 4 pixels up, a rest with the button held, five more, the release.
    const auto dragWithRest = [this] (int restMs)
    {
        ASSERT_TRUE (hand->pressAt (resoKnob)) << hand->getError();

        for (int k = 1; k <= 10; ++k)
        {
            ASSERT_TRUE (hand->moveTo (resoKnob + juce::Point<int> (0, -4 * k))) << hand->getError();

            if (k == 5)
                hand->wait (restMs);
        }

        ASSERT_TRUE (hand->release()) << hand->getError();
    };

    const auto start = value();

    for (const int restMs : { 300, 600 })
    {
        SCOPED_TRACE ("a rest of " + std::to_string (restMs) + " ms");
        dragWithRest (restMs);
        const auto dragged = value();
        ASSERT_GT (dragged, start + 0.02f) << "the drag moved the knob";

        click (undoButton);
        EXPECT_TRUE (waitFor (*plugin, [&] { return near (value(), start); }))
            << "one undo left " << value() << " of a drag from " << start << " to " << dragged;
        click (redoButton);
        EXPECT_TRUE (waitFor (*plugin, [&] { return near (value(), dragged); })) << value();
        click (undoButton);
        ASSERT_TRUE (waitFor (*plugin, [&] { return near (value(), start); })) << value();
    }

    // Two drags a second apart, each with no rest: two undo steps.
    dragWithRest (0);
    const auto first = value();
    hand->wait (1000);
    dragWithRest (0);
    const auto second = value();
    ASSERT_GT (second, first + 0.02f);

    click (undoButton);
    EXPECT_TRUE (waitFor (*plugin, [&] { return near (value(), first); })) << "one undo took back " << value();
    click (undoButton);
    EXPECT_TRUE (waitFor (*plugin, [&] { return near (value(), start); })) << value();
}

// The user clicks "Post", the host sets the switch back to "Pre" from its message thread, the user
// clicks "Type2": undo, undo, redo, redo leave the switch at the host's "Pre" all the way, though it
// holds the value the first step started from; the click on "Type2" comes and goes.
TEST_P (EditorAtTheHostsPace, UndoAndRedoLeaveASwitchTheHostSetBack)
{
    plugin = load();
    ASSERT_NE (plugin, nullptr);
    openWithHand();

    const auto post = paramIndex ("svf_drive_prepost"), type = paramIndex ("svf_ftype");
    const auto is = [this] (int index, float v) { return [this, index, v] { return plugin->getParameter (index) == v; }; };
    ASSERT_EQ (plugin->getParameter (post), 0.0f);

    for (int run = 0; run < 3; ++run)
    {
        SCOPED_TRACE ("run " + std::to_string (run));
        click (driveAfterFilter, 100);
        ASSERT_TRUE (waitFor (*plugin, is (post, 1.0f)));
        hand->wait (200);
        plugin->setParameter (post, 0.0f);   // the host's own set, on its message thread
        ASSERT_EQ (plugin->getParameter (post), 0.0f);
        click (filterType2, 100);
        ASSERT_TRUE (waitFor (*plugin, is (type, 1.0f)));

        click (undoButton);
        EXPECT_TRUE (waitFor (*plugin, is (type, 0.0f)));
        EXPECT_EQ (plugin->getParameter (post), 0.0f) << "the undo wrote over the host's Pre";
        click (undoButton);
        EXPECT_EQ (plugin->getParameter (post), 0.0f) << "the second undo took the host's set back as the user's";
        click (redoButton);
        EXPECT_EQ (plugin->getParameter (post), 0.0f) << "the redo wrote the user's Post over the host's Pre";
        click (redoButton);
        EXPECT_TRUE (waitFor (*plugin, is (type, 1.0f)));
        EXPECT_EQ (plugin->getParameter (post), 0.0f);

        // Back to Type1 for the next run, as a click of the host's.
        plugin->setParameter (type, 0.0f);
    }
}

// A randomize clicked soon after an edit (past the 60 ms grouping) is its own step: its undo leaves the
// edit before it.
TEST_P (EditorAtTheHostsPace, ARandomizeSoonAfterAClickIsAStepOfItsOwn)
{
    plugin = load();
    ASSERT_NE (plugin, nullptr);
    setRaw (*plugin, "fx1_on", 1.0f);
    openWithHand();
    const auto post = paramIndex ("svf_drive_prepost");

    for (int run = 0; run < 3; ++run)
    {
        SCOPED_TRACE ("run " + std::to_string (run));
        const auto before = fx1Controls (*plugin);
        const auto postBefore = plugin->getParameter (post);
        click (postBefore > 0.5f ? driveBeforeFilter : driveAfterFilter, 1);
        ASSERT_TRUE (waitFor (*plugin, [&] { return plugin->getParameter (post) == 1.0f - postBefore; }));

        // Soon, but past the grouping: whether the plug-in's 60 ms timer has closed the click's step
        // by then shows nowhere outside.
        hand->wait (150);
        ASSERT_TRUE (hand->click (randomizeFx1)) << hand->getError();
        ASSERT_TRUE (waitFor (*plugin, [&] { return fx1Controls (*plugin) != before; }));

        // The randomize's own step closes 60 ms after it, unseen from outside.
        hand->wait (300);
        click (undoButton, 1);
        EXPECT_TRUE (waitFor (*plugin, [&] { return fx1Controls (*plugin) == before; })) << describe (fx1Controls (*plugin));
        EXPECT_EQ (plugin->getParameter (post), 1.0f - postBefore) << "the undo of the randomize took the click back too";
    }
}

// FX1 on Simple Delay with controls of its own; PingPong Delay picked in the type box brings back what
// the slot remembers of it, undo brings back Simple Delay with its controls, and PingPong picked again
// brings back PingPong's again, run after run. Then a randomize that changes the type: its undo leaves
// the new type's memory as it was before it, its redo as the randomize left it.
TEST_P (EditorAtTheHostsPace, AnUndoneTypePickLeavesEveryTypesMemoryAsItWas)
{
    plugin = load();
    ASSERT_NE (plugin, nullptr);

    for (const auto& [id, raw] : std::initializer_list<std::pair<const char*, float>> {
             { "fx1_on", 1.0f }, { "fx1_typ", 0.0f }, { "fx1_k1", 0.9f }, { "fx1_k2", 0.1f }, { "fx1_b1", 1.0f }, { "fx1_mix", 0.8f } })
        setRaw (*plugin, id, raw);

    applyChanges (*plugin, 44100.0, 512);
    const auto simpleDelay = fx1Controls (*plugin);
    const auto pingPong = typeDefaults (fxPingPongDelay);
    ASSERT_NE (simpleDelay, pingPong);
    openWithHand();

    for (int run = 0; run < 10; ++run)
    {
        SCOPED_TRACE ("run " + std::to_string (run));
        pickFx1Type (fxPingPongDelay);
        EXPECT_EQ (fx1Controls (*plugin), pingPong) << describe (fx1Controls (*plugin));

        EXPECT_TRUE (stepTo (undoButton, fxSimpleDelay)) << fx1Type (*plugin);
        EXPECT_EQ (fx1Controls (*plugin), simpleDelay) << describe (fx1Controls (*plugin));

        pickFx1Type (fxPingPongDelay);
        EXPECT_EQ (fx1Controls (*plugin), pingPong) << "PingPong's memory took Simple Delay's controls: " << describe (fx1Controls (*plugin));

        ASSERT_TRUE (stepTo (undoButton, fxSimpleDelay)) << fx1Type (*plugin);
    }

    click (fxTypeOption, 1);
    ASSERT_TRUE (waitFor (*plugin, [this] { return plugin->getParameter (paramIndex ("rndopt_f")) == 1.0f; }));

    for (int run = 0; run < 3; ++run)
    {
        SCOPED_TRACE ("randomize " + std::to_string (run));
        ASSERT_EQ (fx1Type (*plugin), (int) fxSimpleDelay);
        const auto before = fx1Controls (*plugin);

        // Until the randomize lands on another type (one draw in eighteen keeps it).
        int newType = fxSimpleDelay;

        for (int attempt = 0; attempt < 10 && newType == fxSimpleDelay; ++attempt)
        {
            // A randomize moves the knobs whether or not it keeps the type; its step then closes 60 ms
            // after it, unseen from outside.
            click (randomizeFx1, 1);
            ASSERT_TRUE (waitFor (*plugin, [&] { return fx1Controls (*plugin) != before; })) << "the randomize changed nothing";
            hand->wait (300);
            newType = fx1Type (*plugin);

            if (newType == fxSimpleDelay)
            {
                click (undoButton, 1);
                ASSERT_TRUE (waitFor (*plugin, [&] { return fx1Controls (*plugin) == before; })) << describe (fx1Controls (*plugin));
            }
        }

        ASSERT_NE (newType, (int) fxSimpleDelay);
        const auto randomized = fx1Controls (*plugin);

        // Undo and redo: Simple Delay with its own controls, then the new type with the randomized ones.
        ASSERT_TRUE (stepTo (undoButton, fxSimpleDelay)) << fx1Type (*plugin);
        EXPECT_EQ (fx1Controls (*plugin), before);
        ASSERT_TRUE (stepTo (redoButton, newType)) << fx1Type (*plugin);
        EXPECT_EQ (fx1Controls (*plugin), randomized);

        // After the redo each type remembers its own: Simple Delay what it had, the new type the
        // randomized knobs and switches (the randomize leaves the mix, which the new type never had).
        pickFx1Type (fxSimpleDelay);
        EXPECT_EQ (fx1Controls (*plugin), before) << describe (fx1Controls (*plugin));
        pickFx1Type (newType);
        auto remembered = randomized;
        remembered.values[8] = typeDefaults (newType).values[8];
        EXPECT_EQ (fx1Controls (*plugin), remembered) << describe (fx1Controls (*plugin));

        // Two undos take the picks back, a third the randomize: the new type then remembers what it did
        // before the randomize.
        for (const int type : { (int) fxSimpleDelay, newType, (int) fxSimpleDelay })
            ASSERT_TRUE (stepTo (undoButton, type)) << "undo to type " << type << " left " << fx1Type (*plugin);

        EXPECT_EQ (fx1Controls (*plugin), before);
        pickFx1Type (newType);
        EXPECT_EQ (fx1Controls (*plugin), typeDefaults (newType)) << describe (fx1Controls (*plugin));
        ASSERT_TRUE (stepTo (undoButton, fxSimpleDelay)) << fx1Type (*plugin);
        ASSERT_EQ (fx1Controls (*plugin), before);
    }
}

// A break point added on MOD1's envelope page and the state saved a tenth of a second later, on the
// host's message thread and on a thread of its own: both states hold the point, and the host heard of
// the change within about 100 ms.
TEST_P (EditorAtTheHostsPace, ABreakPointAddedJustBeforeASaveIsInTheState)
{
    plugin = load();
    ASSERT_NE (plugin, nullptr);
    setRaw (*plugin, "m1_typ", 4.0f);
    openWithHand();
    ASSERT_EQ (savedEnvelopePoints (plugin->getState()).size(), 0u) << "a new instance holds no drawing";

    struct Case { const char* name; bool onHostThread; };

    int expectedPoints = 1;   // the page's one point at the start, once the page hands its drawing over

    for (const auto& c : { Case { "saved on the host's message thread", true }, Case { "saved on a thread of the host's own", false } })
    {
        SCOPED_TRACE (c.name);
        plugin->takeHostEvents();
        const auto clicked = juce::Time::getMillisecondCounter();
        ASSERT_TRUE (hand->click (inField (expectedPoints == 1 ? 0.4f : 0.7f, 0.3f), 3)) << hand->getError();
        ++expectedPoints;
        hand->wait (100);

        juce::MemoryBlock state;

        if (c.onHostThread)
        {
            state = plugin->getState();
        }
        else
        {
            // The host's loop goes on meanwhile (JUCE's hosting locks the message thread to save).
            std::atomic<bool> saved { false };
            std::thread saver ([&] { state = plugin->getState(); saved = true; });

            while (! saved)
                plugin->pumpMessages (5);

            saver.join();
        }

        EXPECT_EQ ((int) savedEnvelopePoints (state).size(), expectedPoints) << "the drawing is missing from the state saved at once";

        // The host hears of the change (as a change of state, not an edit) soon after the click.
        int heardAfter = -1;

        while (heardAfter < 0 && juce::Time::getMillisecondCounter() - clicked < 10000)
        {
            for (const auto& event : plugin->takeHostEvents())
                if (event.kind == Kind::stateChanged && heardAfter < 0)
                    heardAfter = (int) (juce::Time::getMillisecondCounter() - clicked);

            if (heardAfter < 0)
                hand->wait (10);
        }

        EXPECT_GE (heardAfter, 0) << "the host heard nothing of the change";
        // The editor looks every 50 ms, heard within about 100 ms on a quiet machine; the bound leaves a
        // machine loaded several times over its cores room for its late timers, while a look only every
        // two seconds would miss it three times in four.
        EXPECT_LE (heardAfter, 1500) << "the host heard of the change late";
    }
}

// A type picked in FX1's type box half a second after the editor opened restores what the slot
// remembers of it, as a pick later does.
TEST_P (EditorAtTheHostsPace, ATypePickedJustAfterOpeningRestoresItsControls)
{
    plugin = load();
    ASSERT_NE (plugin, nullptr);

    for (const auto& [id, raw] : std::initializer_list<std::pair<const char*, float>> {
             { "fx1_on", 1.0f }, { "fx1_typ", 0.0f }, { "fx1_k1", 0.9f }, { "fx1_k2", 0.1f }, { "fx1_mix", 0.8f } })
        setRaw (*plugin, id, raw);

    applyChanges (*plugin, 44100.0, 512);
    const auto simpleDelay = fx1Controls (*plugin);

    for (int opening = 0; opening < 2; ++opening)
    {
        SCOPED_TRACE ("opening " + std::to_string (opening));
        const auto opened = juce::Time::getMillisecondCounter();
        ASSERT_FALSE (plugin->openEditor().isEmpty());
        ASSERT_TRUE (waitForEditorShown (*plugin)) << "the editor never showed";
        plugin->pumpMessages (juce::jmax (1, 500 - (int) (juce::Time::getMillisecondCounter() - opened)));
        hand = std::make_unique<qvhost::EditorHand> (*plugin);
        ASSERT_TRUE (hand->isReady()) << hand->getError();

        pickFx1Type (opening == 0 ? fxChorus : fxSimpleDelay);
        EXPECT_EQ (fx1Controls (*plugin), opening == 0 ? typeDefaults (fxChorus) : simpleDelay) << describe (fx1Controls (*plugin));

        hand.reset();
        plugin->closeEditor();
        plugin->pumpMessages (200);
    }
}

// What one press changes, from the first change it makes to its release, is one undo step, for each kind
// of control and however long the hand rests: a slider that jumps to the press in its own mouse-down
// (pressed off its handle and on it), a knob, a number box, a stroke across a step grid or a row of
// step switches from its first step, a switch that changes at its release, a double click that returns
// a slider to its centre. A click on "EQ" just before the press stays a step of its own: one undo takes
// back the whole press and nothing before it, and a redo brings all of it back. All the while the host's
// automation moves Filter Amp, which no undo writes, and a state the host saves right after the release
// holds what the press left.
TEST_P (EditorAtTheHostsPace, WhatOnePressChangesIsOneUndoStep)
{
    using Path = std::vector<juce::Point<int>>;

    // Pressed at the path's first point, moved through the rest, resting restMs after the point at
    // restAfter (0: no rest), let go at the last; a double click at the first point when clicks is 2.
    struct Press
    {
        const char* name;
        std::vector<std::pair<const char*, float>> view;   // raw values set before the editor opens
        juce::StringArray changed;
        Path path;
        int restMs = 0;
        size_t restAfter = 0;
        int clicks = 1;
    };

    const auto line = [] (juce::Point<int> from, juce::Point<int> step, int points)
    {
        Path path;

        for (int k = 0; k < points; ++k)
            path.push_back (from + step * k);

        return path;
    };

    const std::pair<const char*, float> fx1On { "fx1_on", 1.0f }, dualView { "filt_mode", 3.0f }, parallel { "dual_route", 1.0f };
    const juce::StringArray fx1Mix { "fx1_mix" };
    juce::StringArray seqSteps, lfoSteps, seqSwitches;

    for (int k = 1; k <= 9; ++k)
    {
        seqSteps.add ("m1_sseq_vl" + juce::String (k));
        lfoSteps.add ("m1_slfo_vl" + juce::String (k));
    }

    for (int k = 1; k <= 5; ++k)
        seqSwitches.add ("m1_sseq_on" + juce::String (k));

    const std::vector<Press> presses {
        { "FX1 Mix pressed left of its handle, dragged at once", { fx1On }, fx1Mix, line ({ 1040, 537 }, { 4, 0 }, 6) },
        { "FX1 Mix pressed left of its handle, resting 0.3 s", { fx1On }, fx1Mix, line ({ 1040, 537 }, { 4, 0 }, 6), 300, 2 },
        { "FX1 Mix pressed left of its handle, resting 1 s", { fx1On }, fx1Mix, line ({ 1040, 537 }, { 4, 0 }, 6), 1000, 2 },
        { "FX1 Mix pressed on its handle, resting 0.3 s", { fx1On }, fx1Mix, line ({ 1090, 537 }, { 4, 0 }, 6), 300, 1 },
        { "FX1 Mix double-clicked left of its handle", { fx1On, { "fx1_mix", 0.8f } }, fx1Mix, { { 1040, 537 } }, 0, 0, 2 },
        { "the dual filter's balance pressed right of its handle, resting 0.3 s", { dualView, parallel }, { "dual_route_mixbal" },
          line ({ 470, 66 }, { -4, 0 }, 6), 300, 2 },
        { "the Reso knob, resting 0.3 s", {}, { "svf_reso" }, line (resoKnob, { 0, -4 }, 8), 300, 3 },
        { "a number box, resting 0.3 s", { dualView, parallel }, { "dual_f1_reso" }, line ({ 203, 138 }, { 0, -4 }, 8), 300, 3 },
        { "a stroke across the step sequencer's grid from step 1, resting", { { "m1_typ", 2.0f } }, seqSteps,
          line ({ 129, 380 }, { 21, 0 }, 17), 300, 6 },
        { "a stroke across the step LFO's grid from step 1, resting", { { "m1_typ", 1.0f } }, lfoSteps,
          line ({ 129, 380 }, { 21, 0 }, 17), 300, 6 },
        { "a stroke across the step sequencer's on/off row from step 1, resting", { { "m1_typ", 2.0f } }, seqSwitches,
          line ({ 129, 518 }, { 21, 0 }, 9), 300, 4 },
        { "a click on Post", {}, { "svf_drive_prepost" }, { driveAfterFilter } },
    };

    const auto same = [] (const std::vector<float>& a, const std::vector<float>& b)
    {
        return std::equal (a.begin(), a.end(), b.begin(), b.end(), near);
    };

    // One press on a new instance; a failed check ends the press, not the test.
    const auto run = [&] (const Press& press)
    {
        plugin = load();
        ASSERT_NE (plugin, nullptr);

        for (const auto& [id, raw] : press.view)
            setRaw (*plugin, id, raw);

        openWithHand();

        // A sanitizer build beside other work paints slowly: the wait is as long as the settling's, and a
        // failure says what the host set and what the window showed instead.
        for (const auto& [id, raw] : press.view)
            if (juce::String (id) == "filt_mode")
            {
                juce::Image picture;
                const auto shown = waitFor (*plugin, [&]
                                            {
                                                juce::String error;
                                                picture = qvhost::captureEditorWindow (*plugin, { -1, -1 }, error);
                                                return showsFilterMode (picture, (int) raw);
                                            }, 20000);
                juce::StringArray seen;

                for (int mode = 0; mode < (int) filterModeViews().size(); ++mode)
                    if (showsFilterMode (picture, mode))
                        seen.add (filterModeViews()[(size_t) mode].name);

                ASSERT_TRUE (shown) << "the filter section never showed mode " << raw << "; filt_mode holds "
                                    << plugin->getParameter (paramIndex ("filt_mode")) << ", the window shows "
                                    << (seen.isEmpty() ? juce::String ("no mode's panel") : seen.joinIntoString (", "));
            }

        // The host's automation moves Filter Amp on its audio thread all the while.
        const auto amp = paramIndex ("filt_amp");
        Automation automation (*plugin, amp);
        ASSERT_TRUE (waitFor (*plugin, [&] { return automation.blocks.load() > 0; }));

        const auto values = [&]
        {
            std::vector<float> v;

            for (const auto& id : press.changed)
                v.push_back (plugin->getParameter (paramIndex (id)));

            return v;
        };

        const auto eq = paramIndex ("eq_on");
        const auto eqBefore = plugin->getParameter (eq);
        click (eqSwitch, 1);
        ASSERT_TRUE (waitFor (*plugin, [&] { return plugin->getParameter (eq) != eqBefore; }));
        const auto eqAfter = plugin->getParameter (eq);
        const auto before = values();
        const auto savedBefore = stateElement (plugin->getState());
        ASSERT_NE (savedBefore, nullptr);

        if (press.clicks == 2)
        {
            ASSERT_TRUE (hand->doubleClick (press.path.front())) << hand->getError();
        }
        else
        {
            ASSERT_TRUE (hand->pressAt (press.path.front())) << hand->getError();

            for (size_t k = 1; k < press.path.size(); ++k)
            {
                ASSERT_TRUE (hand->moveTo (press.path[k])) << hand->getError();

                if (k == press.restAfter)
                    hand->wait (press.restMs);
            }

            ASSERT_TRUE (hand->release()) << hand->getError();
        }

        // A switch reaches its parameter in a message after the click.
        ASSERT_TRUE (waitFor (*plugin, [&]
                              {
                                  const auto now = values();

                                  for (size_t k = 0; k < now.size(); ++k)
                                      if (now[k] == before[k])
                                          return false;

                                  return true;
                              }))
            << "the press moved only some of " << press.changed.joinIntoString (" ") << ": " << describe (values());
        const auto after = values();

        // The host saves right after the release: the state holds what the press left, as a redo later does.
        const auto savedAfter = stateElement (plugin->getState());
        ASSERT_NE (savedAfter, nullptr);

        for (const auto& id : press.changed)
            EXPECT_NE (savedAfter->getStringAttribute (id), savedBefore->getStringAttribute (id))
                << "the state saved right after the press lacks " << id;

        plugin->takeHostEvents();
        click (undoButton, 1);
        EXPECT_TRUE (waitFor (*plugin, [&] { return same (values(), before); }))
            << "one undo left " << describe (values()) << " of a press from " << describe (before) << " to " << describe (after);
        EXPECT_EQ (plugin->getParameter (eq), eqAfter) << "the undo of the press took the click before it back";
        EXPECT_TRUE (editsOf (plugin->takeHostEvents(), amp).empty()) << "the undo wrote the automated parameter";

        click (redoButton, 1);
        EXPECT_TRUE (waitFor (*plugin, [&] { return same (values(), after); })) << "the redo left " << describe (values());
        const auto savedRedone = stateElement (plugin->getState());
        ASSERT_NE (savedRedone, nullptr);

        for (const auto& id : press.changed)
            EXPECT_EQ (savedRedone->getStringAttribute (id), savedAfter->getStringAttribute (id)) << id;

        click (undoButton, 1);
        ASSERT_TRUE (waitFor (*plugin, [&] { return same (values(), before); })) << describe (values());
        click (undoButton, 1);
        EXPECT_TRUE (waitFor (*plugin, [&] { return plugin->getParameter (eq) == eqBefore; }))
            << "the click before the press is not the step before it";
    };

    for (const auto& press : presses)
    {
        SCOPED_TRACE (press.name);
        run (press);
        TearDown();
        plugin.reset();
    }
}

// A drag of the Reso knob, and a second after its release one notch of the wheel on it: two undo steps,
// the notch first.
TEST_P (EditorAtTheHostsPace, AWheelTurnASecondAfterADragIsAStepOfItsOwn)
{
    openAtReso();
    const auto value = [this] { return reso(); };

    ASSERT_TRUE (hand->drag (resoKnob, { 0, -20 })) << hand->getError();
    const auto dragged = value();
    ASSERT_GT (dragged, 0.52f) << "the drag moved the knob";

    // The drag's step closes 60 ms after the release, which nothing outside shows.
    hand->wait (1000);
    ASSERT_TRUE (hand->wheel (resoKnob, 1)) << hand->getError();
    ASSERT_TRUE (waitFor (*plugin, [&] { return value() > dragged + 1.0e-4f; })) << "the wheel turned the knob";
    const auto turned = value();

    click (undoButton);
    EXPECT_TRUE (waitFor (*plugin, [&] { return near (value(), dragged); }))
        << "one undo left " << value() << " after a drag to " << dragged << " and a notch to " << turned;
    click (undoButton);
    EXPECT_TRUE (waitFor (*plugin, [&] { return near (value(), 0.5f); })) << value();
}

// The host shows MOD1's step sequencer while the hand drags the LFO's rate knob: the LFO page leaves the
// window during the press, and its release never reaches the editor. The press is still over at the
// release: a wheel turn a second later on Filter Amp is a step of its own, and the knob's gesture ends.
TEST_P (EditorAtTheHostsPace, APressWhosePageLeftIsOverAtItsRelease)
{
    openAtReso();
    const auto rate = paramIndex ("m1_lfo_rate");
    const auto rateBefore = plugin->getParameter (rate), resoBefore = reso();
    plugin->takeHostEvents();

    ASSERT_TRUE (hand->pressAt (lfoRateKnob)) << hand->getError();

    for (int k = 1; k <= 3; ++k)
        ASSERT_TRUE (hand->moveTo (lfoRateKnob + juce::Point<int> (0, -4 * k))) << hand->getError();

    // The modulation section follows the slot's kind a message after the host's set.
    setRaw (*plugin, "m1_typ", 2.0f);
    ASSERT_TRUE (qvhost::waitForSettledEditor (*plugin)) << "the editor's picture never held still";
    ASSERT_TRUE (hand->moveTo (lfoRateKnob + juce::Point<int> (0, -16))) << hand->getError();
    ASSERT_TRUE (hand->release()) << hand->getError();
    const auto dragged = plugin->getParameter (rate);
    ASSERT_NE (dragged, rateBefore) << "the drag moved the knob";

    hand->wait (1000);
    ASSERT_TRUE (hand->wheel (resoKnob, 1)) << hand->getError();
    ASSERT_TRUE (waitFor (*plugin, [&] { return reso() != resoBefore; })) << "the wheel turned Reso";

    Gestures gestures;
    gestures.add (plugin->takeHostEvents(), rate);
    EXPECT_TRUE (gestures.balanced()) << "the host heard the knob's gesture begin " << gestures.begun << " times and end " << gestures.ended;

    click (undoButton);
    EXPECT_TRUE (waitFor (*plugin, [&] { return reso() == resoBefore; })) << "the undo left the wheel turn";
    EXPECT_EQ (plugin->getParameter (rate), dragged) << "the wheel turn was undone with the drag before it";
    click (undoButton);
    EXPECT_TRUE (waitFor (*plugin, [&] { return plugin->getParameter (rate) == rateBefore; })) << plugin->getParameter (rate);
}

// A wheel notch on Pan and, after a gap from none to past the 60 ms grouping, a drag of Reso, sixteen
// times over while the host plays (its audio thread echoes the plug-in's own edits back, as a host does):
// every notch and every drag is an undo step of its own, none empty and none lost, and the undos take
// them back one by one, the drag before its notch, to where the first notch found Pan and Reso.
TEST_P (EditorAtTheHostsPace, AChangeAndAPressAtOnceAreTwoStepsHoweverTheyMeet)
{
    openAtReso();
    HostAudioThread playing (*plugin, 44100.0, 512);
    ASSERT_TRUE (waitFor (*plugin, [&] { return playing.blocks.load() > 0; }));

    const juce::Point<int> panKnob { 891, 227 };
    const auto pan = paramIndex ("filt_pan");
    const auto state = [&] { return std::array<float, 2> { plugin->getParameter (pan), reso() }; };
    const auto same = [] (const std::array<float, 2>& a, const std::array<float, 2>& b) { return near (a[0], b[0]) && near (a[1], b[1]); };
    std::vector<std::array<float, 2>> states { state() };
    const int gapsMs[] = { 0, 0, 5, 10, 20, 30, 40, 50, 55, 60, 65, 70, 80, 90, 0, 0 };

    for (size_t k = 0; k < std::size (gapsMs); ++k)
    {
        SCOPED_TRACE ("pair " + std::to_string (k) + ", a gap of " + std::to_string (gapsMs[k]) + " ms");
        const auto up = k % 2 == 0;

        // Two milliseconds of the host's loop after each event: the notch and the press come as close
        // as a hand's.
        hand->settleMilliseconds = 2;
        ASSERT_TRUE (hand->wheel (panKnob, up ? 1 : -1)) << hand->getError();

        if (gapsMs[k] > 0)
            hand->wait (gapsMs[k]);

        ASSERT_TRUE (hand->pressAt (resoKnob)) << hand->getError();

        for (int m = 1; m <= 3; ++m)
            ASSERT_TRUE (hand->moveTo (resoKnob + juce::Point<int> (0, (up ? -4 : 4) * m))) << hand->getError();

        ASSERT_TRUE (hand->release()) << hand->getError();
        hand->settleMilliseconds = 30;

        const auto before = states.back();
        ASSERT_TRUE (waitFor (*plugin, [&] { const auto now = state(); return now[0] != before[0] && now[1] != before[1]; }))
            << "the notch or the drag changed nothing";
        states.push_back ({ plugin->getParameter (pan), before[1] });
        states.push_back (state());

        // Past the framework's double-click time, so that the next press on Reso is a click of its own.
        hand->wait (500);
    }

    for (size_t k = states.size() - 1; k > 0; --k)
    {
        SCOPED_TRACE ("undo " + std::to_string (states.size() - k));
        click (undoButton, 1);
        EXPECT_TRUE (waitFor (*plugin, [&] { return same (state(), states[k - 1]); }))
            << "the undo left Pan " << plugin->getParameter (pan) << " and Reso " << reso() << " where it should leave "
            << states[k - 1][0] << " and " << states[k - 1][1];
    }
}

// The hand drags the Reso knob and the host takes the window away with the button held: it hides the
// window (as Ardour does when its window is closed) or closes the editor. The button comes up over
// nothing of the plug-in's, the window comes back, the pointer passes over Reso with no button down, then
// clicks "Post". The host heard the end of every gesture it heard begin (a host recording in touch mode
// lets the knob go) before the window came back, the hover moved nothing, the first click acts, and two
// undos take back the click, then the drag.
TEST_P (EditorAtTheHostsPace, APressWhoseWindowWentEndsAtTheRealRelease)
{
    for (const auto closes : { false, true })
    {
        SCOPED_TRACE (closes ? "the host closes the editor" : "the host hides the window");
        openAtReso();
        const auto post = paramIndex ("svf_drive_prepost"), resoIndex = paramIndex ("svf_reso");
        plugin->takeHostEvents();

        ASSERT_TRUE (hand->pressAt (resoKnob)) << hand->getError();

        for (int k = 1; k <= 5; ++k)
            ASSERT_TRUE (hand->moveTo (resoKnob + juce::Point<int> (0, -4 * k))) << hand->getError();

        const auto dragged = reso();
        ASSERT_GT (dragged, 0.52f) << "the drag moved the knob";

        if (closes)
            plugin->closeEditor();
        else
            plugin->getEditorWindow()->setVisible (false);

        ASSERT_TRUE (waitFor (*plugin, [&] { return ! hand->windowShows(); })) << "the window stayed on the screen";
        ASSERT_TRUE (hand->release()) << hand->getError();

        Gestures gestures;
        EXPECT_TRUE (waitFor (*plugin, [&] { gestures.add (plugin->takeHostEvents(), resoIndex); return gestures.balanced(); }))
            << "the host heard Reso's gesture begin " << gestures.begun << " times and end " << gestures.ended;

        if (closes)
        {
            hand.reset();
            openWithHand();
        }
        else
        {
            plugin->getEditorWindow()->setVisible (true);
            ASSERT_TRUE (waitFor (*plugin, [&] { return hand->windowShows(); })) << "the window never came back";
            ASSERT_TRUE (waitForEditorShown (*plugin)) << "the editor never showed again";
        }

        // Over Reso and up across it, as a hand passes on its way to "Post".
        for (int k = 0; k <= 6; ++k)
            ASSERT_TRUE (hand->moveTo (resoKnob + juce::Point<int> (0, 24 - 8 * k))) << hand->getError();

        EXPECT_EQ (reso(), dragged) << "the pointer passing over Reso with no button down moved it";
        EXPECT_TRUE (editsOf (plugin->takeHostEvents(), resoIndex).empty()) << "the host heard Reso move under the hover";

        ASSERT_EQ (plugin->getParameter (post), 0.0f);
        click (driveAfterFilter, 100);
        EXPECT_TRUE (waitFor (*plugin, [&] { return plugin->getParameter (post) == 1.0f; })) << "the first click after the window came back did nothing";

        click (undoButton);
        EXPECT_TRUE (waitFor (*plugin, [&] { return plugin->getParameter (post) == 0.0f; })) << "the undo left the click";
        EXPECT_EQ (reso(), dragged) << "the undo of the click took the drag back too";
        click (undoButton);
        EXPECT_TRUE (waitFor (*plugin, [&] { return near (reso(), 0.5f); })) << reso();

        TearDown();
        plugin.reset();
    }
}

// Two instances with their editors open, the first over the upper part of the second. A press in the
// first editor loses its release: the host hides the window during a drag of Reso, or closes the editor
// while the hand holds a press on its tooltip strip (which outlives the editor's controls). The button
// comes up outside both windows; the first click on the second editor's "Post" acts.
TEST_P (EditorAtTheHostsPace, APressLostInOneEditorLeavesTheOthersFirstClick)
{

    for (const auto closes : { false, true })
    {
        SCOPED_TRACE (closes ? "the first editor closed during a press on its tooltip strip" : "the first window hidden during a drag");

        auto other = load();
        ASSERT_NE (other, nullptr);
        ASSERT_FALSE (other->openEditor().isEmpty());
        other->getEditorWindow()->setTopLeftPosition (0, 313);
        ASSERT_TRUE (waitForEditorShown (*other)) << "the second editor never showed";
        qvhost::EditorHand otherHand (*other);
        ASSERT_TRUE (otherHand.isReady()) << otherHand.getError();

        openAtReso();
        const auto post = paramIndex ("svf_drive_prepost");

        if (closes)
        {
            ASSERT_TRUE (hand->pressAt (tooltipStrip)) << hand->getError();
            ASSERT_TRUE (hand->moveTo (tooltipStrip + juce::Point<int> (8, 0))) << hand->getError();
            plugin->closeEditor();
        }
        else
        {
            ASSERT_TRUE (hand->pressAt (resoKnob)) << hand->getError();
            ASSERT_TRUE (hand->moveTo (resoKnob + juce::Point<int> (0, -8))) << hand->getError();
            plugin->getEditorWindow()->setVisible (false);
        }

        ASSERT_TRUE (waitFor (*plugin, [&] { return ! hand->windowShows(); })) << "the first window stayed on the screen";

        // Right of both windows, where no window of the plug-in's hears the release.
        ASSERT_TRUE (otherHand.moveTo ({ 1250, -300 })) << otherHand.getError();
        ASSERT_TRUE (hand->release()) << hand->getError();
        hand->wait (300);

        ASSERT_EQ (other->getParameter (post), 0.0f);
        ASSERT_TRUE (otherHand.click (driveAfterFilter)) << otherHand.getError();
        EXPECT_TRUE (waitFor (*other, [&] { return other->getParameter (post) == 1.0f; })) << "the first click on the other editor did nothing";

        other->closeEditor();
        TearDown();
        plugin.reset();
    }
}

// A pop-up of the editor open (a right-click on a step of MOD1's step LFO opens its waveform pop-up, a
// click on the colour button the colour picker), the hand presses in it and holds (on a waveform; on the
// picker's frame, so that the colour kept in the settings stays), and the host closes the editor. The
// pop-up leaves the screen with the editor; the button comes up, the editor opens again and its first
// click acts.
TEST_P (EditorAtTheHostsPace, APopUpGoesWithItsEditor)
{
    using Rect = juce::Rectangle<int>;

    struct PopUp
    {
        const char* name;
        std::vector<std::pair<const char*, float>> view;   // raw values set before the editor opens
        juce::Point<int> opener;
        int button;
        std::function<juce::Point<int> (Rect)> pressed;     // where in the pop-up's window the hand presses
    };

    const PopUp popUps[] = {
        { "the step-wave pop-up", { { "m1_typ", 1.0f } }, { 171, 400 }, 3, [] (Rect r) { return r.getCentre(); } },
        { "the colour picker", {}, { 1050, 20 }, 1, [] (Rect r) { return juce::Point<int> (r.getX() + 6, r.getCentreY()); } },
    };

    for (const auto& popUp : popUps)
    {
        SCOPED_TRACE (popUp.name);
        plugin = load();
        ASSERT_NE (plugin, nullptr);

        for (const auto& [id, raw] : popUp.view)
            setRaw (*plugin, id, raw);

        openWithHand();
        const auto post = paramIndex ("svf_drive_prepost");
        ASSERT_TRUE (hand->popUpWindows().empty()) << "a pop-up before any was opened";

        ASSERT_TRUE (hand->click (popUp.opener, popUp.button)) << hand->getError();
        std::vector<juce::Rectangle<int>> shown;
        ASSERT_TRUE (waitFor (*plugin, [&] { shown = hand->popUpWindows(); return shown.size() == 1; })) << "the pop-up never showed";

        ASSERT_TRUE (hand->pressAt (popUp.pressed (shown.front()))) << hand->getError();
        plugin->closeEditor();
        EXPECT_TRUE (waitFor (*plugin, [&] { return hand->popUpWindows().empty(); })) << "the pop-up stayed on screen after its editor closed";

        ASSERT_TRUE (hand->release()) << hand->getError();
        hand.reset();
        openWithHand();
        EXPECT_TRUE (hand->popUpWindows().empty()) << "the pop-up came back with the editor";

        click (driveAfterFilter, 100);
        EXPECT_TRUE (waitFor (*plugin, [&] { return plugin->getParameter (post) == 1.0f; })) << "the first click after reopening did nothing";

        TearDown();
        plugin.reset();
    }
}

// Each pop-up open (a step's waveform pop-up, the colour picker, the main menu) when the window leaves
// the screen: the host hides it, or it is unmapped behind the host's back. The pop-up leaves the screen
// with it; a click and a drag where it was change nothing, nor does anything when the window comes back
// without it, and the first click then acts.
TEST_P (EditorAtTheHostsPace, APopUpLeavesTheScreenWithItsWindow)
{
    struct PopUp
    {
        const char* name;
        std::vector<std::pair<const char*, float>> view;   // raw values set before the editor opens
        juce::Point<int> opener;
        int button;
    };

    const PopUp popUps[] = {
        { "the step-wave pop-up", { { "m1_typ", 1.0f } }, stepColumn (2), 3 },
        { "the colour picker", {}, colourButton, 1 },
        { "the main menu", {}, { 386, 21 }, 1 },
    };

    for (const auto& popUp : popUps)
    {
        for (const auto& leaving : leavings)
        {
            SCOPED_TRACE (juce::String (popUp.name) + ", " + leaving.name);
            plugin = load();
            ASSERT_NE (plugin, nullptr);

            for (const auto& [id, raw] : popUp.view)
                setRaw (*plugin, id, raw);

            openWithHand();
            const auto post = paramIndex ("svf_drive_prepost");
            const auto valuesBefore = allValues (*plugin);

            // The pointer off the window whenever its picture is taken: nothing shows a hover.
            const juce::Point<int> offTheWindow { 1250, 100 };
            ASSERT_TRUE (hand->moveTo (offTheWindow)) << hand->getError();
            const auto colourBefore = meanColour (*plugin);

            ASSERT_TRUE (hand->click (popUp.opener, popUp.button)) << hand->getError();
            std::vector<juce::Rectangle<int>> shown;
            ASSERT_TRUE (waitFor (*plugin, [&] { shown = hand->popUpWindows(); return shown.size() == 1; })) << "the pop-up never showed";

            ASSERT_TRUE (takeWindow (leaving.unmaps, true)) << hand->getError();
            ASSERT_TRUE (waitFor (*plugin, [&] { return ! hand->windowShows(); })) << "the window stayed on the screen";
            EXPECT_TRUE (waitFor (*plugin, [&] { return hand->popUpWindows().empty(); })) << "the pop-up stayed on the screen without its window";

            // Where the pop-up was: a click in its middle, and a drag across it.
            const auto middle = shown.front().getCentre();
            ASSERT_TRUE (hand->click (middle)) << hand->getError();
            ASSERT_TRUE (hand->drag (middle - juce::Point<int> (shown.front().getWidth() / 3, 0), { shown.front().getWidth() * 2 / 3, 12 }))
                << hand->getError();
            hand->wait (200);

            ASSERT_TRUE (takeWindow (leaving.unmaps, false)) << hand->getError();
            ASSERT_TRUE (waitFor (*plugin, [&] { return hand->windowShows(); })) << "the window never came back";
            ASSERT_TRUE (waitForEditorShown (*plugin)) << "the editor never showed again";

            EXPECT_TRUE (hand->popUpWindows().empty()) << "the pop-up came back with the window";
            EXPECT_EQ (differing (valuesBefore, allValues (*plugin)), "") << "what changed while the window was away";
            ASSERT_TRUE (hand->moveTo (offTheWindow)) << hand->getError();
            ASSERT_TRUE (qvhost::waitForSettledEditor (*plugin)) << "the editor's picture never held still";
            EXPECT_EQ (meanColour (*plugin), colourBefore) << "the window came back in another colour";

            click (driveAfterFilter, 100);
            EXPECT_TRUE (waitFor (*plugin, [&] { return plugin->getParameter (post) == 1.0f; })) << "the first click after the window came back did nothing";

            TearDown();
            plugin.reset();
        }
    }
}

// Two instances with their editors open, the first over the upper part of the second. The hand drags the
// first one's Reso, and its window leaves the screen with the button still down. The press ends at once:
// the host hears Reso let go while the button is down. The hand then crosses the second editor, still
// pressing, over its Reso, its Pan, its filter-mode tabs, its step grid and step switches: nothing of
// either instance moves and their hosts hear nothing. After the release the second editor's first click
// acts; when the first window comes back its first click acts, and two undos take back the click, then
// the drag.
TEST_P (EditorAtTheHostsPace, APressWhoseWindowLeftTheScreenEndsThoughTheButtonIsHeld)
{
    for (const auto& leaving : leavings)
    {
        SCOPED_TRACE (leaving.name);

        // The second editor shows MOD1's step LFO, so that the pointer crosses a step grid too.
        auto other = load();
        ASSERT_NE (other, nullptr);
        setRaw (*other, "m1_typ", 1.0f);
        ASSERT_FALSE (other->openEditor().isEmpty());
        other->getEditorWindow()->setTopLeftPosition (0, 313);
        ASSERT_TRUE (waitForEditorShown (*other)) << "the second editor never showed";
        ASSERT_TRUE (qvhost::waitForSettledEditor (*other)) << "the second editor's picture never held still";
        qvhost::EditorHand otherHand (*other);
        ASSERT_TRUE (otherHand.isReady()) << otherHand.getError();

        openAtReso();
        const auto post = paramIndex ("svf_drive_prepost"), resoIndex = paramIndex ("svf_reso");
        const auto otherBefore = allValues (*other);
        plugin->takeHostEvents();
        other->takeHostEvents();

        ASSERT_TRUE (hand->pressAt (resoKnob)) << hand->getError();

        for (int k = 1; k <= 5; ++k)
            ASSERT_TRUE (hand->moveTo (resoKnob + juce::Point<int> (0, -4 * k))) << hand->getError();

        const auto dragged = reso();
        ASSERT_GT (dragged, 0.52f) << "the drag moved the knob";

        ASSERT_TRUE (takeWindow (leaving.unmaps, true)) << hand->getError();
        ASSERT_TRUE (waitFor (*plugin, [&] { return ! hand->windowShows(); })) << "the window stayed on the screen";

        Gestures gestures;
        EXPECT_TRUE (waitFor (*plugin, [&] { gestures.add (plugin->takeHostEvents(), resoIndex); return gestures.balanced(); }))
            << "with the button down the host heard Reso's gesture begin " << gestures.begun << " times and end " << gestures.ended;

        // Still pressing: across the second editor's Reso, up and down, to its Pan, its filter-mode tabs, its
        // step grid and the switches below it.
        const std::vector<juce::Point<int>> across { { 612, 260 }, resoKnob, { 612, 170 }, { 612, 240 }, { 760, 230 },
                                                     { 891, 227 }, { 891, 190 }, { 700, 150 }, { 72, 146 }, { 72, 210 },
                                                     stepColumn (1), stepColumn (4) + juce::Point<int> (0, 30),
                                                     stepColumn (8) - juce::Point<int> (0, 30), stepSwitch (8), stepSwitch (3) };

        for (const auto& at : across)
            ASSERT_TRUE (otherHand.moveTo (at)) << otherHand.getError();

        otherHand.wait (200);
        EXPECT_EQ (reso(), dragged) << "Reso followed the pointer after its window left the screen";
        EXPECT_EQ (differing (otherBefore, allValues (*other)), "") << "what the pointer moved in the second editor";
        EXPECT_TRUE (editsOf (plugin->takeHostEvents(), resoIndex).empty()) << "the first instance's host heard Reso move";
        EXPECT_TRUE (other->takeHostEvents().empty()) << "the second instance's host heard the pointer pass";

        ASSERT_TRUE (hand->release()) << hand->getError();
        hand->wait (200);
        ASSERT_EQ (other->getParameter (post), 0.0f);
        ASSERT_TRUE (otherHand.click (driveAfterFilter)) << otherHand.getError();
        EXPECT_TRUE (waitFor (*other, [&] { return other->getParameter (post) == 1.0f; })) << "the first click on the second editor did nothing";

        ASSERT_TRUE (takeWindow (leaving.unmaps, false)) << hand->getError();
        ASSERT_TRUE (waitFor (*plugin, [&] { return hand->windowShows(); })) << "the window never came back";
        ASSERT_TRUE (waitForEditorShown (*plugin)) << "the editor never showed again";

        ASSERT_EQ (plugin->getParameter (post), 0.0f);
        click (driveAfterFilter, 100);
        EXPECT_TRUE (waitFor (*plugin, [&] { return plugin->getParameter (post) == 1.0f; })) << "the first click after the window came back did nothing";
        click (undoButton);
        EXPECT_TRUE (waitFor (*plugin, [&] { return plugin->getParameter (post) == 0.0f; })) << "the undo left the click";
        EXPECT_EQ (reso(), dragged) << "the undo of the click took the drag back too";
        click (undoButton);
        EXPECT_TRUE (waitFor (*plugin, [&] { return near (reso(), 0.5f); })) << reso();

        other->closeEditor();
        TearDown();
        plugin.reset();
    }
}

// A pop-up open (the colour picker, a step's waveform pop-up on step 5), the hand clicks a switch outside
// it (Limiter; step 12's on/off switch), strokes across the step grid or drags the Reso knob: the pop-up
// closes and nothing else changes. The next click on the switch acts.
TEST_P (EditorAtTheHostsPace, AClickThatClosesAPopUpOnlyClosesIt)
{
    struct Dismissal
    {
        const char* name;
        std::vector<std::pair<const char*, float>> view;   // raw values set before the editor opens
        juce::Point<int> opener;
        int button;
        juce::Point<int> at;                               // clicked there, or dragged from there
        const char* clickedAgain;                          // the parameter the next click there changes; null: a drag
        juce::Point<int> dragStep {};                      // a drag's eight steps
    };

    const Dismissal dismissals[] = {
        { "the colour picker, then a click on Limiter", {}, colourButton, 1, limiterSwitch, "out_lim" },
        { "step 5's waveform pop-up, then a click on step 12's switch", { { "m1_typ", 1.0f } }, stepColumn (5), 3, stepSwitch (12),
          "m1_slfo_on12" },
        { "step 5's waveform pop-up, then a stroke across the grid", { { "m1_typ", 1.0f } }, stepColumn (5), 3,
          stepColumn (1) + juce::Point<int> (0, 30), nullptr, { 21, -6 } },
        { "the colour picker, then a drag of Reso", {}, colourButton, 1, resoKnob, nullptr, { 0, -6 } },
    };

    for (const auto& dismissal : dismissals)
    {
        SCOPED_TRACE (dismissal.name);
        plugin = load();
        ASSERT_NE (plugin, nullptr);

        for (const auto& [id, raw] : dismissal.view)
            setRaw (*plugin, id, raw);

        openWithHand();
        const auto valuesBefore = allValues (*plugin);

        ASSERT_TRUE (hand->click (dismissal.opener, dismissal.button)) << hand->getError();
        ASSERT_TRUE (waitFor (*plugin, [&] { return hand->popUpWindows().size() == 1; })) << "the pop-up never showed";

        if (dismissal.clickedAgain != nullptr)
        {
            ASSERT_TRUE (hand->click (dismissal.at)) << hand->getError();
        }
        else
        {
            ASSERT_TRUE (hand->pressAt (dismissal.at)) << hand->getError();

            for (int k = 1; k <= 8; ++k)
                ASSERT_TRUE (hand->moveTo (dismissal.at + dismissal.dragStep * k)) << hand->getError();

            ASSERT_TRUE (hand->release()) << hand->getError();
        }

        EXPECT_TRUE (waitFor (*plugin, [&] { return hand->popUpWindows().empty(); })) << "the pop-up stayed open";
        hand->wait (300);
        EXPECT_EQ (differing (valuesBefore, allValues (*plugin)), "") << "what the click that closed the pop-up changed";

        if (dismissal.clickedAgain != nullptr)
        {
            const auto index = paramIndex (dismissal.clickedAgain);
            const auto before = plugin->getParameter (index);
            click (dismissal.at, 100);
            EXPECT_TRUE (waitFor (*plugin, [&] { return plugin->getParameter (index) != before; })) << "the next click did nothing";
        }

        TearDown();
        plugin.reset();
    }
}

// A press whose release goes to another window while its own window stays on the screen: the host hides
// and shows the window in one turn of its loop (the X server ends the press's hold on the pointer, and
// the plug-in never sees the window away), the pointer leaves the window with the button down, rests,
// and the button comes up out there; then the hand rests again. The press ends though the hand made no
// move since before the release: the host hears the drag's gesture end, and a click soon after acts. For
// a drag of Reso, and for a press on the tooltip strip, which changes nothing. Two undos take back the
// click, then the drag.
TEST_P (EditorAtTheHostsPace, AReleaseThatWentElsewhereEndsThePressWhileTheHandRests)
{
    struct Press
    {
        const char* name;
        juce::Point<int> at;
        bool changesReso;
    };

    for (const auto& press : { Press { "a drag of Reso", resoKnob, true }, Press { "a press on the tooltip strip", tooltipStrip, false } })
    {
        SCOPED_TRACE (press.name);
        openAtReso();
        const auto post = paramIndex ("svf_drive_prepost"), resoIndex = paramIndex ("svf_reso");
        plugin->takeHostEvents();

        ASSERT_TRUE (hand->pressAt (press.at)) << hand->getError();

        for (int k = 1; k <= 5; ++k)
            ASSERT_TRUE (hand->moveTo (press.at + juce::Point<int> (press.changesReso ? 0 : 4 * k, press.changesReso ? -4 * k : 0)))
                << hand->getError();

        const auto afterPress = reso();
        ASSERT_EQ (afterPress > 0.52f, press.changesReso) << "what the press did to Reso";

        // Both requests reach the X server with the host's loop, one right after the other.
        auto* window = plugin->getEditorWindow();
        window->setVisible (false);
        window->setVisible (true);
        hand->wait (1);

        // Right of the window, where no window of the plug-in's hears the pointer or the release.
        ASSERT_TRUE (hand->moveTo ({ 1250, 100 })) << hand->getError();
        hand->wait (300);
        ASSERT_TRUE (hand->release()) << hand->getError();

        // Resting out there for ten times the 60 ms at which the plug-in looks at a held press.
        hand->wait (600);

        if (press.changesReso)
        {
            Gestures gestures;
            EXPECT_TRUE (waitFor (*plugin, [&] { gestures.add (plugin->takeHostEvents(), resoIndex); return gestures.balanced(); }))
                << "the host heard Reso's gesture begin " << gestures.begun << " times and end " << gestures.ended;
        }

        ASSERT_EQ (plugin->getParameter (post), 0.0f);
        click (driveAfterFilter, 100);
        EXPECT_TRUE (waitFor (*plugin, [&] { return plugin->getParameter (post) == 1.0f; })) << "the click after the lost release did nothing";
        EXPECT_EQ (reso(), afterPress) << "the click moved Reso";

        click (undoButton);
        EXPECT_TRUE (waitFor (*plugin, [&] { return plugin->getParameter (post) == 0.0f; })) << "the undo left the click";

        if (press.changesReso)
        {
            EXPECT_EQ (reso(), afterPress) << "the undo of the click took the drag back too";
            click (undoButton);
            EXPECT_TRUE (waitFor (*plugin, [&] { return near (reso(), 0.5f); })) << reso();
        }

        TearDown();
        plugin.reset();
    }
}

// A break point of MOD1's envelope dragged, and the window leaves the screen during the drag (hidden or
// unmapped): the press ends where the pointer last was, on the point, so the saved state holds the point
// where the hand drew it, before and after the window comes back.
TEST_P (EditorAtTheHostsPace, ABreakPointDraggedAsItsWindowLeftStaysWhereItWasDrawn)
{
    for (const auto& leaving : leavings)
    {
        SCOPED_TRACE (leaving.name);
        plugin = load();
        ASSERT_NE (plugin, nullptr);
        setRaw (*plugin, "m1_typ", 4.0f);
        openWithHand();

        // A point of its own, added by a right-click, and its place as the page hands it over.
        ASSERT_TRUE (hand->click (inField (0.4f, 0.3f), 3)) << hand->getError();
        std::vector<juce::Point<float>> points;
        ASSERT_TRUE (waitFor (*plugin, [&] { points = savedEnvelopePoints (plugin->getState()); return points.size() == 2; }))
            << "the new point never reached the state";
        const auto added = *std::min_element (points.begin(), points.end(), [] (auto a, auto b)
                                              { return a.getDistanceFrom ({ 0.4f, 0.3f }) < b.getDistanceFrom ({ 0.4f, 0.3f }); });

        const auto from = inField (added.x, added.y);
        const juce::Point<int> by (80, 60);
        ASSERT_TRUE (hand->pressAt (from)) << hand->getError();

        for (int k = 1; k <= 10; ++k)
            ASSERT_TRUE (hand->moveTo (from + by * k / 10)) << hand->getError();

        ASSERT_TRUE (takeWindow (leaving.unmaps, true)) << hand->getError();
        ASSERT_TRUE (waitFor (*plugin, [&] { return ! hand->windowShows(); })) << "the window stayed on the screen";

        const juce::Point<float> drawn (added.x + (float) by.x / (float) envelopeField.getWidth(),
                                        added.y + (float) by.y / (float) envelopeField.getHeight());
        const auto holdsDrawn = [&]
        {
            const auto saved = savedEnvelopePoints (plugin->getState());
            return std::any_of (saved.begin(), saved.end(), [&] (juce::Point<float> p)
                                { return std::abs (p.x - drawn.x) < 0.01f && std::abs (p.y - drawn.y) < 0.03f; });
        };

        const auto describePoints = [&]
        {
            juce::StringArray parts;

            for (const auto& point : savedEnvelopePoints (plugin->getState()))
                parts.add (juce::String (point.x, 3) + "," + juce::String (point.y, 3));

            return "drawn at " + juce::String (drawn.x, 3) + "," + juce::String (drawn.y, 3) + ", the state holds " + parts.joinIntoString ("; ");
        };

        EXPECT_TRUE (waitFor (*plugin, holdsDrawn)) << "the state never held the point where it was drawn: " << describePoints();
        ASSERT_TRUE (hand->release()) << hand->getError();
        ASSERT_TRUE (takeWindow (leaving.unmaps, false)) << hand->getError();
        ASSERT_TRUE (waitFor (*plugin, [&] { return hand->windowShows(); })) << "the window never came back";
        hand->wait (300);
        EXPECT_TRUE (holdsDrawn()) << "the point moved after the window came back";
        EXPECT_EQ (savedEnvelopePoints (plugin->getState()).size(), 2u);

        TearDown();
        plugin.reset();
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, EditorAtTheHostsPace, ::testing::Values (Format::vst3, Format::vst2), formatName);
