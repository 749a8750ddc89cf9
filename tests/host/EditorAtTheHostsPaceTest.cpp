// The editor used while a host goes about its own business, through each format's real window and real
// X input: the host plays automation on its audio thread and saves when it likes. Undo takes back the
// user's own clicks and nothing the automation did; an undone type pick leaves every type's remembered
// controls as they were; a drawing saved at once is in the state; a type picked at once restores.
#include "support/SavedStates.h"
#include "support/HostAudioThread.h"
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
constexpr juce::Point<int> fx1TypeMenu { 918, 538 };
constexpr juce::Point<int> fxTypeOption { 57, 661 };        // the randomizer's "FX Type"
constexpr juce::Point<int> randomizeFx1 { 368, 631 };

// MOD1's envelope field.
const juce::Rectangle<int> envelopeField (109, 339, 670, 170);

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

std::vector<qvhost::HostEvent> editsOf (const std::vector<qvhost::HostEvent>& events, int index)
{
    std::vector<qvhost::HostEvent> found;

    for (const auto& event : events)
        if (event.kind == Kind::edit && event.index == index)
            found.push_back (event);

    return found;
}

juce::String savedPresetName (qvhost::HostedPlugin& plugin)
{
    const auto xml = stateElement (plugin.getState());
    return xml != nullptr ? xml->getStringAttribute ("presetName") : juce::String();
}

// The break points of MOD1's envelope in a saved state.
int savedEnvelopePoints (const juce::MemoryBlock& state)
{
    const auto xml = stateElement (state);
    const auto* mod1 = xml != nullptr ? xml->getChildByName ("parent") : nullptr;
    return mod1 != nullptr ? mod1->getNumChildElements() : -1;
}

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

std::string describe (const FxControls& c)
{
    juce::StringArray parts;

    for (auto v : c.values)
        parts.add (juce::String (v, 4));

    return parts.joinIntoString (" ").toStdString();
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
    void openWithHand()
    {
        ASSERT_FALSE (plugin->openEditor().isEmpty());
        plugin->pumpMessages (500);
        hand = std::make_unique<qvhost::EditorHand> (*plugin);
        ASSERT_TRUE (hand->isReady()) << hand->getError();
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
        hand->wait (300);
        ASSERT_EQ (fx1Type (*plugin), type) << "the pick reached the parameter";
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
    ASSERT_EQ (plugin->getParameter (post), 0.0f);
    ASSERT_EQ (plugin->getParameter (type), 0.0f);
    ASSERT_EQ (savedPresetName (*plugin), "Preset");

    {
        SCOPED_TRACE ("automation on another parameter");
        Automation automation (*plugin, amp);
        hand->wait (100);

        click (driveAfterFilter, 1000);
        ASSERT_EQ (plugin->getParameter (post), 1.0f);
        EXPECT_EQ (savedPresetName (*plugin), "Preset*") << "the preset is marked modified while automation plays";
        click (filterType2, 1000);
        ASSERT_EQ (plugin->getParameter (type), 1.0f);

        plugin->takeHostEvents();
        click (undoButton, 500);
        const auto heard = plugin->takeHostEvents();
        EXPECT_EQ (plugin->getParameter (type), 0.0f) << "the last click was taken back";
        EXPECT_EQ (plugin->getParameter (post), 1.0f) << "the click before it stays";
        EXPECT_TRUE (editsOf (heard, amp).empty()) << "the undo wrote the automated parameter";
        EXPECT_FALSE (editsOf (heard, type).empty());
        EXPECT_GT (automation.blocks.load(), 100);
    }

    {
        SCOPED_TRACE ("automation on the parameter the user edits");
        click (filterType2, 1000);
        ASSERT_EQ (plugin->getParameter (type), 1.0f);

        Automation automation (*plugin, amp);
        hand->wait (300);
        ASSERT_TRUE (hand->wheel (filterAmpKnob, 1)) << hand->getError();
        hand->wait (1000);

        plugin->takeHostEvents();
        click (undoButton, 500);
        auto heard = plugin->takeHostEvents();
        EXPECT_TRUE (editsOf (heard, amp).empty()) << "the undo wrote over the automation";
        EXPECT_EQ (plugin->getParameter (type), 1.0f) << "one undo took back more than the wheel turn";

        click (undoButton, 500);
        heard = plugin->takeHostEvents();
        EXPECT_TRUE (editsOf (heard, amp).empty());
        EXPECT_EQ (plugin->getParameter (type), 0.0f) << "the click before the wheel turn is the next undo";
        EXPECT_EQ (plugin->getParameter (post), 1.0f);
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
        click (postBefore > 0.5f ? driveBeforeFilter : driveAfterFilter, 150);
        ASSERT_TRUE (hand->click (randomizeFx1)) << hand->getError();
        hand->wait (400);
        ASSERT_NE (fx1Controls (*plugin), before);

        click (undoButton, 400);
        EXPECT_EQ (fx1Controls (*plugin), before) << describe (fx1Controls (*plugin));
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

        click (undoButton);
        EXPECT_EQ (fx1Type (*plugin), (int) fxSimpleDelay);
        EXPECT_EQ (fx1Controls (*plugin), simpleDelay) << describe (fx1Controls (*plugin));

        pickFx1Type (fxPingPongDelay);
        EXPECT_EQ (fx1Controls (*plugin), pingPong) << "PingPong's memory took Simple Delay's controls: " << describe (fx1Controls (*plugin));

        click (undoButton);
        ASSERT_EQ (fx1Type (*plugin), (int) fxSimpleDelay);
    }

    click (fxTypeOption);
    ASSERT_EQ (plugin->getParameter (paramIndex ("rndopt_f")), 1.0f);

    for (int run = 0; run < 3; ++run)
    {
        SCOPED_TRACE ("randomize " + std::to_string (run));
        ASSERT_EQ (fx1Type (*plugin), (int) fxSimpleDelay);
        const auto before = fx1Controls (*plugin);

        // Until the randomize lands on another type (one draw in eighteen keeps it).
        int newType = fxSimpleDelay;

        for (int attempt = 0; attempt < 10 && newType == fxSimpleDelay; ++attempt)
        {
            click (randomizeFx1);
            newType = fx1Type (*plugin);

            if (newType == fxSimpleDelay)
                click (undoButton);
        }

        ASSERT_NE (newType, (int) fxSimpleDelay);
        const auto randomized = fx1Controls (*plugin);

        // Undo and redo: Simple Delay with its own controls, then the new type with the randomized ones.
        click (undoButton);
        ASSERT_EQ (fx1Type (*plugin), (int) fxSimpleDelay);
        EXPECT_EQ (fx1Controls (*plugin), before);
        click (redoButton);
        ASSERT_EQ (fx1Type (*plugin), newType);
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
        for (int k = 0; k < 3; ++k)
            click (undoButton);

        ASSERT_EQ (fx1Type (*plugin), (int) fxSimpleDelay);
        EXPECT_EQ (fx1Controls (*plugin), before);
        pickFx1Type (newType);
        EXPECT_EQ (fx1Controls (*plugin), typeDefaults (newType)) << describe (fx1Controls (*plugin));
        click (undoButton);
        ASSERT_EQ (fx1Type (*plugin), (int) fxSimpleDelay);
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
    ASSERT_EQ (savedEnvelopePoints (plugin->getState()), 0) << "a new instance holds no drawing";

    const auto inField = [] (float x, float y)
    {
        return juce::Point<int> (envelopeField.getX() + juce::roundToInt (x * (float) envelopeField.getWidth()),
                                 envelopeField.getY() + juce::roundToInt (y * (float) envelopeField.getHeight()));
    };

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

        EXPECT_EQ (savedEnvelopePoints (state), expectedPoints) << "the drawing is missing from the state saved at once";

        // The host hears of the change (as a change of state, not an edit) soon after the click.
        int heardAfter = -1;

        while (heardAfter < 0 && juce::Time::getMillisecondCounter() - clicked < 3000)
        {
            for (const auto& event : plugin->takeHostEvents())
                if (event.kind == Kind::stateChanged && heardAfter < 0)
                    heardAfter = (int) (juce::Time::getMillisecondCounter() - clicked);

            if (heardAfter < 0)
                hand->wait (10);
        }

        EXPECT_GE (heardAfter, 0) << "the host heard nothing of the change";
        // The editor looks every 50 ms; the bound leaves room for a busy machine, not for a look every second.
        EXPECT_LE (heardAfter, 700) << "the host heard of the change late";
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
        ASSERT_FALSE (plugin->openEditor().isEmpty());
        plugin->pumpMessages (500);
        hand = std::make_unique<qvhost::EditorHand> (*plugin);
        ASSERT_TRUE (hand->isReady()) << hand->getError();

        pickFx1Type (opening == 0 ? fxChorus : fxSimpleDelay);
        EXPECT_EQ (fx1Controls (*plugin), opening == 0 ? typeDefaults (fxChorus) : simpleDelay) << describe (fx1Controls (*plugin));

        hand.reset();
        plugin->closeEditor();
        plugin->pumpMessages (200);
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, EditorAtTheHostsPace, ::testing::Values (Format::vst3, Format::vst2), formatName);
