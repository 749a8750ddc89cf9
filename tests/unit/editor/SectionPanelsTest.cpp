// The menu bar, randomizer, input, output and effects sections inside the real editor, driven as a
// user drives them: their own buttons clicked, the processor fed audio.
#include "EditorRig.h"
#include "support/ThreadNames.h"
#include "unit/panels/PanelTestHelpers.h"
#include "unit/panels/WidgetRig.h"

namespace
{
using qvtest::EditorRig;
using qvtest::pumpMessages;
using Editor = QvtarvexAudioProcessorEditor;

juce::String stateWith (std::initializer_list<std::pair<const char*, float>> rawValues, const juce::String& name = "p",
                        bool modDepExp = false)
{
    QvtarvexAudioProcessor source;
    source.setPresetName (name);
    source.modDepExp = modDepExp;

    for (const auto& [id, value] : rawValues)
    {
        auto* p = source.getValueTreeState().getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    return source.createStateXml()->toString();
}

juce::File writePreset (const juce::File& folder, const juce::String& name, const juce::String& state)
{
    const auto zip = folder.getChildFile (name + ".zip");
    qvtest::writeZip (zip, { { name + ".qvpreset", state } });
    return zip;
}

class SectionsRig : public EditorRig
{
public:
    juce::Button& button (const juce::String& componentId)
    {
        auto* b = qvtest::findById<juce::Button> (*editor, componentId);
        EXPECT_NE (b, nullptr) << componentId;
        return *b;
    }

    // A click as the user makes it, with the editor's answer.
    void clickButton (const juce::String& componentId)
    {
        button (componentId).triggerClick();
        qvtest::deliverPendingMessages();
    }

    float rawParam (const juce::String& id) const
    {
        return processor->getValueTreeState().getRawParameterValue (id)->load();
    }

    void setRawParam (const juce::String& id, float value)
    {
        auto* p = processor->getValueTreeState().getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    std::vector<float> allValues() const
    {
        std::vector<float> v;

        for (int i = 0; i < processor->paramIdList.size(); ++i)
            v.push_back (processor->getParameterValue (i));

        return v;
    }

    juce::StringArray changedSince (const std::vector<float>& before) const
    {
        juce::StringArray ids;

        for (int i = 0; i < processor->paramIdList.size(); ++i)
            if (processor->getParameterValue (i) != before[(size_t) i])
                ids.add (processor->paramIdList[i]);

        return ids;
    }
};
} // namespace

TEST_F (SectionsRig, MenuBarButtonsUndoRedoStepAndSave)
{
    const auto folder = scratch.getChildFile ("presets");
    const auto one = writePreset (folder, "1", stateWith ({}, "one"));
    writePreset (folder, "2", stateWith ({}, "two"));
    auto& e = openEditor();
    processor->presetLocationValue = folder.getFullPathName();

    // The processor forgets its construction's undo history 100 ms after it was made.
    ASSERT_TRUE (qvtest::waitUntil ([this] { return processor->isUndoHistorySettled(); }, 10000));

    // The arrows step through the folder from the current preset, whose name the preset button shows.
    auto notBusy = [&e] { return ! e.presetLoadBusy; };
    auto& presetButton = button ("preset");
    auto showsPreset = [&] (const juce::String& name)
    {
        return qvtest::waitUntil ([&] { return notBusy() && presetButton.getButtonText() == processor->presetNameValue.toString()
                                               && presetButton.getButtonText().startsWith (name); }, 10000);
    };

    ASSERT_TRUE (e.loadPresetFile (one));
    EXPECT_TRUE (showsPreset ("one")) << presetButton.getButtonText();
    clickButton ("preset_right");
    EXPECT_EQ (processor->getPresetName(), "two");
    EXPECT_TRUE (showsPreset ("two")) << presetButton.getButtonText();
    clickButton ("preset_left");
    EXPECT_EQ (processor->getPresetName(), "one");

    // Undo takes a turn of the input level back, redo brings it again.
    auto& level = e.mainPanel->inputPanel->levelKnob;
    qvtest::dragBy (level, 0.0f, -50.0f);
    const auto turned = rawParam ("in_lev");
    ASSERT_NEAR (turned, 0.7f, 1e-3f);
    // The turn's undo step closes 60 ms after the release.
    ASSERT_TRUE (qvtest::waitUntil ([this] { return processor->isUndoHistorySettled(); }, 10000));
    clickButton ("undo");
    EXPECT_FLOAT_EQ (rawParam ("in_lev"), 0.5f);
    EXPECT_FLOAT_EQ ((float) level.getValue(), 0.5f);
    clickButton ("redo");
    EXPECT_FLOAT_EQ (rawParam ("in_lev"), turned);

    // "Save" asks before it writes over the current preset; "No" keeps the file.
    ASSERT_TRUE (qvtest::waitUntil (notBusy, 10000));
    const auto before = qvtest::bytesOf (one);
    setParam ("filt_dw", 0.5f);
    clickButton ("save");
    ASSERT_TRUE (qvtest::waitUntil ([] { return qvtest::currentAlert() != nullptr; }, 10000));
    auto* alert = qvtest::currentAlert();
    EXPECT_TRUE (qvtest::alertText (*alert).contains ("Overwrite existing file?"));
    qvtest::clickAlertButton ("Cancel");
    EXPECT_EQ (qvtest::bytesOf (one), before);
}

TEST_F (SectionsRig, ModDepExpToggleSetsTheFlagAndFollowsALoad)
{
    const auto folder = scratch.getChildFile ("presets");
    const auto linear = writePreset (folder, "linear", stateWith ({}, "linear", false));
    const auto curved = writePreset (folder, "curved", stateWith ({}, "curved", true));
    auto& e = openEditor();
    auto& toggle = e.mainPanel->menuBar->modDepExpToggle;
    ASSERT_FALSE (toggle.getToggleState());

    toggle.triggerClick();
    qvtest::deliverPendingMessages();
    EXPECT_TRUE (processor->modDepExp.load());
    EXPECT_EQ (processor->createStateXml()->getStringAttribute ("moddepexp"), "1");
    toggle.triggerClick();
    qvtest::deliverPendingMessages();
    EXPECT_FALSE (processor->modDepExp.load());
    EXPECT_EQ (processor->createStateXml()->getStringAttribute ("moddepexp"), "0");

    // A preset brings its own flag; the toggle shows it a moment later, without acting itself.
    for (const auto& [file, on] : { std::pair { curved, true }, std::pair { linear, false } })
    {
        ASSERT_TRUE (qvtest::waitUntil ([&] { return ! e.presetLoadBusy; }, 10000));
        ASSERT_TRUE (e.loadPresetFile (file));
        EXPECT_EQ (processor->modDepExp.load(), on);
        EXPECT_EQ (toggle.getToggleState(), ! on) << "not before the editor's 100 ms timer";
        EXPECT_TRUE (qvtest::waitUntil ([&] { return toggle.getToggleState() == on; }, 10000));
    }

    // An editor opens with the stored flag.
    processor->modDepExp = true;
    closeEditor();
    EXPECT_TRUE (openEditor().mainPanel->menuBar->modDepExpToggle.getToggleState());
}

TEST_F (SectionsRig, RandomizeAndClearTouchExactlyTheirSection)
{
    openEditor();

    struct Section
    {
        const char* name;
        std::function<bool (const juce::String&)> owns;   // what randomizing may touch, depths and types aside
        std::function<bool (const juce::String&)> optional;   // what it touches only with its option on
    };

    auto depth = [] (const juce::String& id) { return id.endsWith ("_mod1") || id.endsWith ("_mod2") || id.endsWith ("_m1") || id.endsWith ("_m2"); };

    // The filter section acts on its current mode, the state-variable filter by default.
    const Section sections[] = {
        { "filt", [] (const juce::String& id) { return id.startsWith ("svf_"); }, depth },
        { "amp", [] (const juce::String& id) { return id.startsWith ("filt_amp") || id.startsWith ("filt_pan"); }, depth },
        { "mod1", [] (const juce::String& id) { return id.startsWith ("m1_"); }, [] (const juce::String&) { return false; } },
        { "mod2", [] (const juce::String& id) { return id.startsWith ("m2_"); }, [] (const juce::String&) { return false; } },
        { "fx1", [] (const juce::String& id) { return id.startsWith ("fx1_"); }, [] (const juce::String& id) { return id == "fx1_typ"; } },
        { "fx2", [] (const juce::String& id) { return id.startsWith ("fx2_"); }, [] (const juce::String& id) { return id == "fx2_typ"; } },
    };

    for (const bool options : { false, true })
    {
        // The option switches, as the user sets them.
        for (const auto* id : { "rndopt_m", "rndopt_f" })
            if (button (id).getToggleState() != options)
                clickButton (id);

        ASSERT_EQ (rawParam ("rndopt_m"), options ? 1.0f : 0.0f);
        ASSERT_EQ (rawParam ("rndopt_f"), options ? 1.0f : 0.0f);

        for (const auto& s : sections)
        {
            SCOPED_TRACE (juce::String (s.name) + (options ? " with the options" : " without the options"));
            const auto before = allValues();
            bool optionalTouched = false;

            // An effect type may come out the same by chance: a few tries make a change all but certain.
            for (int tries = 0; tries < 12 && ! optionalTouched; ++tries)
            {
                clickButton (juce::String ("rnd_") + s.name);
                const auto changed = changedSince (before);
                EXPECT_FALSE (changed.isEmpty());

                for (const auto& id : changed)
                {
                    EXPECT_TRUE (s.owns (id)) << id;
                    optionalTouched = optionalTouched || s.optional (id);
                }

                if (! options)
                    break;
            }

            const bool hasOptional = juce::String (s.name) == "filt" || juce::String (s.name) == "amp"
                                  || juce::String (s.name).startsWith ("fx");
            EXPECT_EQ (optionalTouched, options && hasOptional);

            // Clearing puts back what randomizing moved, and nothing else moves.
            clickButton (juce::String ("clr_") + s.name);

            for (int i = 0; i < processor->paramIdList.size(); ++i)
            {
                const auto& id = processor->paramIdList[i];
                const auto expected = s.owns (id) && (options || ! s.optional (id)) ? processor->getDefaultValue (i) : before[(size_t) i];
                EXPECT_FLOAT_EQ (processor->getParameterValue (i), expected) << id;
            }
        }
    }
}

TEST_F (SectionsRig, MetersShowTheCapturedInput)
{
    auto& p = makeProcessor();
    p.prepareToPlay (44100.0, 512);
    auto& e = openEditor();
    auto& input = *e.mainPanel->inputPanel;
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;

    // Exactly two meter threads while the editor is open.
    EXPECT_TRUE (qvtest::waitUntil ([] { return qvtest::countThreadsNamed ("Meter Thread") == 2; }, 10000));

    // Each condition feeds a block as a host would between the editor's 40 ms timer ticks.
    auto litWith = [&] (float value, int segments)
    {
        return qvtest::waitUntil ([&]
        {
            for (int ch = 0; ch < 2; ++ch)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), value, 512);

            p.processBlock (buffer, midi);
            pumpMessages (8);
            return input.meter.meters[0].getLitSegments() == segments && input.meter.meters[1].getLitSegments() == segments;
        }, 10000);
    };

    EXPECT_TRUE (litWith (1.0f, 14)) << "0 dBFS";
    EXPECT_TRUE (litWith (0.5f, 12)) << "-6 dBFS falls to 12";
    EXPECT_TRUE (litWith (0.0f, 0)) << "silence falls to nothing";

    // None once it closes (a stopped thread leaves the system's list a moment after it ends).
    closeEditor();
    EXPECT_TRUE (qvtest::waitUntil ([] { return qvtest::countThreadsNamed ("Meter Thread") == 0; }, 10000));
}

TEST_F (SectionsRig, EffectPanelsKeepTheValuesALoadBrings)
{
    // FX1 runs the reverb with settings made while it ran the delay: its memory of the reverb differs.
    auto& p = makeProcessor();
    setRawParam ("fx1_on", 1.0f);
    setRawParam ("fx1_k2", 0.42f);
    setRawParam ("fx1_mix", 0.1f);
    setRawParam ("fx1_typ", 11.0f);
    const auto& reverb = p.getFxSlotUnit (0)->getParamValues (11);
    ASSERT_NE (reverb.get (FxTypeParamValues::k2), 0.42f);
    ASSERT_NE (reverb.get (FxTypeParamValues::mix), 0.1f);

    // Opening the editor leaves the values as they are: no user picked a type.
    auto& e = openEditor();
    pumpMessages (200);
    qvtest::deliverPendingMessages();   // all the opening set off, however late it ran
    EXPECT_FLOAT_EQ (rawParam ("fx1_k2"), 0.42f);
    EXPECT_FLOAT_EQ (rawParam ("fx1_mix"), 0.1f);

    for (auto* unit : e.mainPanel->fxSection->unitPanels)
        EXPECT_EQ (unit->getFxSlot(), p.getFxSlotUnit (unit->slotIndex)) << "the editor hands the panels their slots";

    // The user's pick of a type, right after the opening, brings back what the slot remembers of it.
    auto& typeMenu = e.mainPanel->fxSection->unitPanels[0]->typeMenu;
    typeMenu.choose (1);
    typeMenu.choose (12);
    EXPECT_EQ (rawParam ("fx1_k2"), reverb.get (FxTypeParamValues::k2));
    EXPECT_EQ (rawParam ("fx1_mix"), reverb.get (FxTypeParamValues::mix));

    // A preset chosen in the preset menu sets the type's controls as the preset holds them, and the
    // user's pick right after it restores again.
    const auto folder = scratch.getChildFile ("presets");
    writePreset (folder, "delay", stateWith ({ { "fx1_on", 1.0f }, { "fx1_typ", 0.0f }, { "fx1_k2", 0.6f }, { "fx1_mix", 0.7f } }));
    juce::PopupMenu menu;
    e.presetFiles.clear();
    e.buildPresetMenu (menu, folder.getFullPathName(), {});
    e.handleMenuCommand (1);

    // The load's busy time and the menu bar's look at its flag end; the panels' answers are messages.
    ASSERT_TRUE (qvtest::waitUntil ([&e] { return ! e.presetLoadBusy && ! e.isTimerRunning (QvtarvexAudioProcessorEditor::modDepExpTimer); }, 10000));
    qvtest::deliverPendingMessages();
    EXPECT_FLOAT_EQ (rawParam ("fx1_k2"), 0.6f);
    EXPECT_FLOAT_EQ (rawParam ("fx1_mix"), 0.7f);

    typeMenu.choose (12);
    EXPECT_EQ (rawParam ("fx1_k2"), reverb.get (FxTypeParamValues::k2));
    typeMenu.choose (1);
    EXPECT_FLOAT_EQ (rawParam ("fx1_k2"), 0.6f);
    EXPECT_FLOAT_EQ (rawParam ("fx1_mix"), 0.7f);
}

TEST_F (SectionsRig, SectionsFollowTheBaseColour)
{
    auto& e = openEditor();
    auto& panel = *e.mainPanel;

    for (const juce::Colour base : { juce::Colour (0xff59bed2), juce::Colour (0xffc03010) })
    {
        SCOPED_TRACE (base.toDisplayString (true));
        panel.setBaseColour (base);
        EXPECT_EQ (panel.randomizer->captions[0].findColour (juce::Label::backgroundColourId), base.brighter (0.3f));
        EXPECT_EQ (panel.inputPanel->meter.meters[1].lowShade, base.darker (0.55f));
        EXPECT_EQ (panel.outputPanel->switches[0].findColour (juce::TextButton::textColourOnId), base.brighter (0.35f));
        EXPECT_EQ (panel.fxSection->unitPanels[1]->baseColour, base);
        EXPECT_EQ (panel.modSection->unitPanels[1]->baseColour, base);
        EXPECT_EQ (panel.modSection->smoothingBoxes[0].findColour (juce::Slider::textBoxTextColourId), base.brighter (0.2f));
        EXPECT_EQ (panel.menuBar->topButtons[1].findColour (juce::TextButton::textColourOffId), juce::Colour (0xff616161));
    }
}
