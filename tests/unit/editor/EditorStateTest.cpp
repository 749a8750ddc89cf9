// The editor in a user's hands, as far as the state goes: opening it changes no parameter and no
// effect slot's memory, every parameter operation gives the same result with it open or closed and is
// one undo step, a type picked in an effect panel brings back that type's controls in the same undo
// step, and every change of saved state outside the parameters reaches the host as such.
#include "EditorRig.h"
#include "editor/QvPresetArchive.h"
#include "modulators_gui/QvMPE_MainPanel.h"
#include "unit/modulators_gui/MouseEvents.h"
#include "unit/panels/WidgetRig.h"

#include <thread>

namespace
{
using qvtest::EditorRig;
using qvtest::menuWindow;
using qvtest::pumpMessages;
using Editor = QvtarvexAudioProcessorEditor;

// A state with every parameter at a value of its own (stepped ones on a step), as a user's project
// holds it: both effect slots on, the randomizer set to pick effect types over the whole range.
juce::String randomState (int seed)
{
    juce::Random r (seed);
    const QvParamTable table;
    juce::XmlElement xml ("QVTARVEX");
    xml.setAttribute ("pluginVersion", 1.1);
    xml.setAttribute ("presetName", "Song " + juce::String (seed));
    xml.setAttribute ("lastPresetFolder", "");
    xml.setAttribute ("moddepexp", 0);

    for (int i = 0; i < QvParamTable::numParams; ++i)
    {
        const auto end = table.getRangeEnd (i);
        auto v = table.isStepped (i) ? (float) r.nextInt ((int) end + 1) / end : r.nextFloat();
        const auto& id = table.paramIds[i];

        if (id == "fx1_on" || id == "fx2_on" || id == "rndopt_f" || id.startsWith ("rndrg_"))
            v = 1.0f;

        xml.setAttribute (id, (double) v);
    }

    xml.createNewChildElement ("parent");
    xml.createNewChildElement ("parent");
    return xml.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
}

// The effect slots' memories: every field of every type's record, FX1 then FX2.
std::vector<float> effectMemories (QvtarvexAudioProcessor& p)
{
    std::vector<float> fields;

    for (int slot = 0; slot < 2; ++slot)
        for (int type = 0; type < numFxTypes; ++type)
            for (int f = 0; f < FxTypeParamValues::numFields; ++f)
                fields.push_back (p.getFxSlotUnit (slot)->getParamValues (type).get ((FxTypeParamValues::Field) f));

    return fields;
}

class EditorStateRig : public EditorRig
{
public:
    std::vector<float> allValues() const
    {
        std::vector<float> v;

        for (int i = 0; i < QvParamTable::numParams; ++i)
            v.push_back (processor->getParameterValue (i));

        return v;
    }

    juce::StringArray differing (const std::vector<float>& a, const std::vector<float>& b) const
    {
        juce::StringArray ids;

        for (int i = 0; i < QvParamTable::numParams; ++i)
            if (a[(size_t) i] != b[(size_t) i])
                ids.add (processor->paramIdList[i] + " " + juce::String (a[(size_t) i]) + " -> " + juce::String (b[(size_t) i]));

        return ids;
    }

    int undoSteps() const { return processor->undoManager.getUndoDescriptions().size(); }
    int redoSteps() const { return processor->undoManager.getRedoDescriptions().size(); }

    // A fresh processor holding the state, its history empty; with an editor open and settled, as a
    // user works with it.
    void start (const juce::String& state, bool withEditor)
    {
        closeEditor();
        makeProcessor();
        processor->setStateFromXmlString (state);

        // The processor forgets its construction's history 100 ms after it was made.
        EXPECT_TRUE (qvtest::waitUntil ([this] { return processor->isUndoHistorySettled(); }, 10000));
        processor->undoManager.clearUndoHistory();

        if (withEditor)
            openEditor();

        settle();
    }

    // Opens the editor as the VST3 wrapper does on Linux: made on the host's thread while that holds
    // the message manager's lock, the message thread (here the test's) running on meanwhile.
    void openEditorFromHostThread()
    {
        std::atomic<bool> made { false };
        std::thread host ([this, &made]
                          {
                              {
                                  const juce::MessageManagerLock lock;
                                  editor.reset (dynamic_cast<Editor*> (processor->createEditor()));
                              }

                              made = true;
                          });

        while (! made)
            pumpMessages (1);

        host.join();
    }

    // Lets every answer arrive: the open undo step closes 60 ms after the last change, a preset
    // command's busy time ends after 50 ms, and the panels' asynchronous updates are messages.
    void settle()
    {
        pumpMessages (100);
        EXPECT_TRUE (qvtest::waitUntil ([this]
                                        {
                                            return processor->isUndoHistorySettled()
                                                   && (editor == nullptr || (! editor->presetLoadBusy
                                                                             && ! editor->isTimerRunning (Editor::modDepExpTimer)));
                                        }, 10000));
        qvtest::deliverPendingMessages();
    }
};
} // namespace

TEST_F (EditorStateRig, OpeningLeavesTheEffectMemoriesAndValuesAsLoaded)
{
    for (const int seed : { 4, 9 })
    {
        SCOPED_TRACE (seed);
        start (randomState (seed), false);
        const auto values = allValues();
        const auto memories = effectMemories (*processor);

        // The first and last openings as the VST3 wrapper makes them, the second as a VST2's.
        for (int opening = 0; opening < 3; ++opening)
        {
            if (opening == 1)
                openEditor();
            else
                openEditorFromHostThread();

            pumpMessages (opening == 0 ? 2300 : 300);
            qvtest::deliverPendingMessages();   // all the opening set off, however late its timers ran
            closeEditor();
            pumpMessages (100);
        }

        EXPECT_TRUE (differing (values, allValues()).isEmpty()) << differing (values, allValues()).joinIntoString ("\n");
        EXPECT_TRUE (memories == effectMemories (*processor));
    }
}

TEST_F (EditorStateRig, OperationsGiveTheSameResultWithTheEditorOpenOrClosed)
{
    const auto preset = scratch.getChildFile ("presets").getChildFile ("other.zip");
    qvtest::writeZip (preset, { { "other.qvpreset", randomState (31) } });
    const auto pasted = randomState (32);

    using Run = std::function<void (EditorStateRig&)>;

    // Each operation through the editor when one is open, else through the processor as a host
    // without the editor's window reaches it.
    const auto section = [] (const char* button, int index, bool reset) -> Run
    {
        return [=] (EditorStateRig& rig)
        {
            if (rig.editor != nullptr)
                rig.click (button);
            else
                rig.processor->randomizeSection (reset, index);
        };
    };

    const auto undo = [] (EditorStateRig& rig) { rig.editor != nullptr ? rig.click ("undo") : rig.processor->undo(); };
    const auto redo = [] (EditorStateRig& rig) { rig.editor != nullptr ? rig.click ("redo") : rig.processor->redo(); };

    struct Case
    {
        const char* name;
        Run before;   // run and settled first
        Run operation;
        int undoChange, redoChange;
    };

    const Case cases[] = {
        { "randomize FX1", {}, section ("rnd_fx1", QvParamBase::fx1Section, false), 1, 0 },
        { "randomize FX2", {}, section ("rnd_fx2", QvParamBase::fx2Section, false), 1, 0 },
        { "clear FX1", {}, section ("clr_fx1", QvParamBase::fx1Section, true), 1, 0 },
        { "randomize filter", {}, section ("rnd_filt", QvParamBase::filterSection, false), 1, 0 },
        { "randomize MOD2", {}, section ("rnd_mod2", QvParamBase::mod2Section, false), 1, 0 },
        { "initialise all", {}, [] (EditorStateRig& rig)
          {
              rig.editor != nullptr ? rig.editor->handleMenuCommand (Editor::initialiseAllCommand) : rig.processor->initialiseAllParameters();
          }, 1, 0 },
        { "paste", {}, [pasted] (EditorStateRig& rig)
          {
              juce::SystemClipboard::copyTextToClipboard (pasted);

              if (rig.editor != nullptr)
                  rig.editor->handleMenuCommand (Editor::pasteCommand);
              else
                  rig.processor->setStateFromXmlString (pasted);
          }, 1, 0 },
        { "preset load", {}, [preset] (EditorStateRig& rig)
          {
              if (rig.editor != nullptr)
                  rig.editor->loadPresetFile (preset);
              else
                  rig.processor->setStateFromXml (QvPresetArchive::read (preset).xml.get());
          }, 1, 0 },
        { "undo", section ("rnd_fx1", QvParamBase::fx1Section, false), undo, -1, 1 },
        { "redo", [=] (EditorStateRig& rig) { section ("rnd_fx1", QvParamBase::fx1Section, false) (rig); rig.settle(); undo (rig); }, redo, 1, -1 },
    };

    const auto state = randomState (30);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::vector<float> results[2];

        for (const bool withEditor : { false, true })
        {
            SCOPED_TRACE (withEditor ? "editor open" : "editor closed");
            start (state, withEditor);

            if (c.before)
            {
                processor->randomizer.setSeed (17);
                c.before (*this);
                settle();
            }

            const auto undoBefore = undoSteps(), redoBefore = redoSteps();
            processor->randomizer.setSeed (23);
            c.operation (*this);
            settle();
            results[withEditor ? 1 : 0] = allValues();
            EXPECT_EQ (undoSteps() - undoBefore, c.undoChange);
            EXPECT_EQ (redoSteps() - redoBefore, c.redoChange);
        }

        EXPECT_TRUE (results[0] == results[1]) << differing (results[0], results[1]).joinIntoString ("\n");
    }
}

TEST_F (EditorStateRig, ATypePickedInThePanelBringsBackItsControlsInTheSameUndoStep)
{
    // FX1 runs the reverb with settings made while it ran the delay: its memory of the delay differs.
    start (randomState (40), true);
    auto& panel = *editor->mainPanel->fxSection->unitPanels[0];
    auto& menu = panel.typeMenu;
    qvtest::showOnDesktop (*editor);

    const auto raw = [this] (const juce::String& id) { return processor->getValueTreeState().getRawParameterValue (id)->load(); };
    const auto setRaw = [this] (const juce::String& id, float v)
    {
        auto* p = processor->getValueTreeState().getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (v));
    };

    setRaw ("fx1_typ", (float) fxSimpleDelay);
    setRaw ("fx1_k2", 0.25f);
    setRaw ("fx1_b1", 1.0f);
    setRaw ("fx1_mix", 0.75f);
    setRaw ("fx1_typ", (float) fxReverb);
    setRaw ("fx1_k2", 0.6f);
    setRaw ("fx1_b1", 0.0f);
    setRaw ("fx1_mix", 0.3f);
    settle();
    const auto& delay = processor->getFxSlotUnit (0)->getParamValues (fxSimpleDelay);
    ASSERT_EQ (delay.get (FxTypeParamValues::k2), 0.25f);

    // A type change through the parameter (a host's automation, and so every operation) only relabels.
    setRaw ("fx1_typ", (float) fxSimpleDelay);
    settle();
    EXPECT_TRUE (qvtest::waitUntil ([&] { return panel.knobs[0].getName() == "Time"; }, 10000)) << panel.knobs[0].getName();
    EXPECT_FLOAT_EQ (raw ("fx1_k2"), 0.6f);
    EXPECT_FLOAT_EQ (raw ("fx1_mix"), 0.3f);
    EXPECT_EQ (raw ("fx1_b1"), 0.0f);
    setRaw ("fx1_typ", (float) fxReverb);
    settle();

    // The user's pick in the list: the delay's controls come back with it, one undo step for both.
    const auto reverbValues = allValues();
    processor->undoManager.clearUndoHistory();
    menu.showPopup();
    ASSERT_TRUE (qvtest::waitUntil ([] { return menuWindow() != nullptr; }, 10000));

    // The list opens on the reverb (item 12): eleven up is the simple delay.
    for (int i = 0; i < fxReverb - fxSimpleDelay; ++i)
        menuWindow()->keyPressed (juce::KeyPress (juce::KeyPress::upKey));

    menuWindow()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (qvtest::waitUntil ([&] { return menuWindow() == nullptr && raw ("fx1_typ") == (float) fxSimpleDelay; }, 10000));
    EXPECT_FLOAT_EQ (raw ("fx1_k2"), 0.25f);
    EXPECT_FLOAT_EQ (raw ("fx1_mix"), 0.75f);
    EXPECT_EQ (raw ("fx1_b1"), 1.0f);
    EXPECT_TRUE (panel.buttons[0].getToggleState());
    EXPECT_TRUE (qvtest::waitUntil ([&] { return undoSteps() == 1; }, 10000));
    settle();
    EXPECT_EQ (undoSteps(), 1);

    click ("undo");
    settle();
    EXPECT_TRUE (differing (reverbValues, allValues()).isEmpty()) << differing (reverbValues, allValues()).joinIntoString ("\n");
    EXPECT_EQ (redoSteps(), 1);
    click ("redo");
    settle();
    EXPECT_EQ (raw ("fx1_typ"), (float) fxSimpleDelay);
    EXPECT_FLOAT_EQ (raw ("fx1_k2"), 0.25f);
    EXPECT_FLOAT_EQ (raw ("fx1_mix"), 0.75f);

    // The wheel and the arrow keys pick as the list does: one step up, to the reverb's neighbour and back.
    struct Step
    {
        const char* name;
        std::function<void()> move;
        int type;
    };

    const auto wheel = [&menu] (float deltaY)
    {
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        const auto centre = menu.getLocalBounds().getCentre().toFloat();
        menu.mouseWheelMove (qvtest::mouseEventOn (menu, centre, centre, {}, false), details);
    };

    setRaw ("fx1_mix", 0.55f);   // the delay's mix, kept in its memory
    const Step steps[] = {
        { "wheel down", [&] { wheel (-0.25f); }, fxSimpleDelay + 1 },
        { "key up", [&] { menu.keyPressed (juce::KeyPress (juce::KeyPress::upKey)); }, fxSimpleDelay },
    };

    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.name);
        s.move();
        EXPECT_EQ (raw ("fx1_typ"), (float) s.type);
        EXPECT_FLOAT_EQ (raw ("fx1_mix"), processor->getFxSlotUnit (0)->getParamValues (s.type).get (FxTypeParamValues::mix));
    }

    EXPECT_FLOAT_EQ (raw ("fx1_mix"), 0.55f);
}

namespace
{
// What the host hears of changes outside the parameters.
struct StateNotices : public juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.nonParameterStateChanged)
            ++count;
    }

    int count = 0;
};
} // namespace

// A host that saves on its message thread right after the user adds a break point on MOD1's envelope
// page, before the editor's own look at its pages (every 50 ms), finds the point in the state.
TEST_F (EditorStateRig, AStateSavedAtOnceAfterADrawingHoldsIt)
{
    makeProcessor();
    setParam ("m1_typ", 1.0f);   // MOD1 shows its envelope page
    auto& e = openEditor();
    ASSERT_TRUE (qvtest::waitUntil ([&] { return e.mainPanel->hasBuiltEnvelopePage (0); }, 10000));

    const auto savedPoints = [this]
    {
        juce::MemoryBlock chunk;
        processor->getStateInformation (chunk);
        const auto text = juce::String::fromUTF8 (static_cast<const char*> (chunk.getData()) + 8, (int) chunk.getSize() - 9);
        const auto xml = juce::parseXML (text);
        const auto* mod1 = xml != nullptr ? xml->getChildByName ("parent") : nullptr;
        return mod1 != nullptr ? mod1->getNumChildElements() : -1;
    };

    auto& page = dynamic_cast<QvMPE_MainPanel&> (*e.mainPanel->modSection->unitPanels[0]->getPage (4));
    auto& field = page.envPanel.pointsField;
    const auto pagePoints = [&e] { return e.mainPanel->getModSlotTree (0).getNumChildren(); };

    for (const float x : { 0.3f, 0.6f, 0.8f })
    {
        SCOPED_TRACE (x);
        const auto before = pagePoints();
        ASSERT_TRUE (e.isTimerRunning (Editor::treeCopyTimer));
        qvtest::click (field, { x * (float) field.getWidth(), 0.3f * (float) field.getHeight() }, qvtest::rightButton);
        ASSERT_GT (pagePoints(), before) << "the click added a point";
        EXPECT_EQ (savedPoints(), pagePoints()) << "the state saved at once misses the point";
    }
}

TEST_F (EditorStateRig, TheHostHearsEachChangeOfSavedStateOutsideTheParameters)
{
    // MOD1 shows its envelope page.
    const auto withEnvelope = [] (int seed)
    {
        auto xml = juce::parseXML (randomState (seed));
        xml->setAttribute ("m1_typ", 1.0);
        xml->setAttribute ("mod_modunit", 0.0);
        return xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    };

    const auto hostLoad = [this, &withEnvelope] (int seed)
    {
        QvtarvexAudioProcessor other;
        other.setStateFromXmlString (withEnvelope (seed));
        juce::MemoryBlock chunk;
        other.getStateInformation (chunk);
        processor->setStateInformation (chunk.getData(), (int) chunk.getSize());
    };

    makeProcessor();
    processor->setStateFromXmlString (withEnvelope (50));

    // The construction's history cleared and the load's notices given, before anyone listens.
    EXPECT_TRUE (qvtest::waitUntil ([this] { return processor->isUndoHistorySettled() && ! processor->isPresetMarkPending(); }, 10000));
    qvtest::deliverPendingMessages();
    StateNotices heard;
    processor->addListener (&heard);

    // Neither a host's load nor an opening, nor the editor's copies of its pages after them.
    hostLoad (51);
    auto& e = openEditor();
    ASSERT_TRUE (qvtest::waitUntil ([&] { return e.mainPanel->hasBuiltEnvelopePage (0); }, 10000));
    pumpMessages (2300);
    hostLoad (52);
    EXPECT_TRUE (qvtest::waitUntil ([this] { return processor->isUndoHistorySettled() && ! processor->isPresetMarkPending(); }, 10000));
    pumpMessages (2300);
    qvtest::deliverPendingMessages();
    EXPECT_EQ (heard.count, 0);

    // The exponential-depth switch, each click.
    auto& toggle = e.mainPanel->menuBar->modDepExpToggle;
    toggle.triggerClick();
    qvtest::deliverPendingMessages();
    EXPECT_EQ (heard.count, 1);
    toggle.triggerClick();
    qvtest::deliverPendingMessages();
    EXPECT_EQ (heard.count, 2);

    // A drawing, a point added and dragged: once, when the editor copies it into the state.
    auto& page = dynamic_cast<QvMPE_MainPanel&> (*e.mainPanel->modSection->unitPanels[0]->getPage (4));
    auto& field = page.envPanel.pointsField;
    const auto at = [&field] (float x, float y) { return juce::Point<float> (x * (float) field.getWidth(), y * (float) field.getHeight()); };
    qvtest::click (field, at (0.5f, 0.2f), qvtest::rightButton);
    field.mouseDown (qvtest::mouseEventAt (field, at (0.5f, 0.2f), qvtest::leftButton));

    for (int step = 1; step <= 10; ++step)
        field.mouseDrag (qvtest::mouseEventAt (field, at (0.5f + 0.01f * (float) step, 0.2f + 0.02f * (float) step), qvtest::leftButton, at (0.5f, 0.2f)));

    field.mouseUp (qvtest::mouseEventAt (field, at (0.6f, 0.4f), {}, at (0.5f, 0.2f)));
    EXPECT_TRUE (qvtest::waitUntil ([&] { return heard.count == 3; }, 10000));
    pumpMessages (2300);
    EXPECT_EQ (heard.count, 3);

    // The randomizer's command on the page renames the page's preset and redraws it: once.
    processor->mpEnvRequestValue = 0;
    EXPECT_TRUE (qvtest::waitUntil ([&] { return heard.count == 4; }, 10000));
    pumpMessages (2300);
    EXPECT_EQ (heard.count, 4);

    // Saving under a new name, initialising (a second time changes nothing outside the parameters),
    // pasting and loading a preset.
    e.chooseSaveFile = [this] (const juce::File&) { return scratch.getChildFile ("saved.zip"); };
    e.handleMenuCommand (Editor::saveAsCommand);
    ASSERT_TRUE (qvtest::waitUntil ([&] { return e.isTimerRunning (Editor::treeCopyTimer); }, 10000)) << "the save did not end";
    EXPECT_EQ (processor->getPresetName(), "saved");
    EXPECT_EQ (heard.count, 5);
    e.handleMenuCommand (Editor::initialiseAllCommand);
    EXPECT_EQ (heard.count, 6);
    e.handleMenuCommand (Editor::initialiseAllCommand);
    EXPECT_EQ (heard.count, 6);
    juce::SystemClipboard::copyTextToClipboard (withEnvelope (53));
    e.handleMenuCommand (Editor::pasteCommand);
    EXPECT_EQ (heard.count, 7);
    ASSERT_TRUE (e.loadPresetFile (scratch.getChildFile ("saved.zip")));
    EXPECT_EQ (heard.count, 8);

    // Nothing more while nothing changes, nor at the closing.
    pumpMessages (2300);
    closeEditor();
    pumpMessages (50);
    EXPECT_EQ (heard.count, 8);
    processor->removeListener (&heard);
}
