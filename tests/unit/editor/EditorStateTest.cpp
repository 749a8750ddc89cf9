// The editor in a user's hands, as far as the state goes: opening it changes no parameter and no effect
// slot's memory.
#include "EditorRig.h"

#include <thread>

namespace
{
using qvtest::EditorRig;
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

    // A fresh processor holding the state, its history empty; with an editor open past its first two
    // seconds (the effect panels' hold released), as a user works with it.
    void start (const juce::String& state, bool withEditor)
    {
        closeEditor();
        makeProcessor();
        processor->setStateFromXmlString (state);
        pumpMessages (150);   // the processor forgets its construction's history
        processor->undoManager.clearUndoHistory();

        if (withEditor)
        {
            openEditor();
            pumpMessages (100);
            editor->stopTimer (Editor::openingHoldTimer);
            editor->mainPanel->setFxPanelsHold (false);
        }

        pumpMessages (100);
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

    // Lets every answer arrive: the parameter state writes its history within half a second, a load's
    // hold of the effect panels ends after half a second.
    void settle() { pumpMessages (800); }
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
            closeEditor();
            pumpMessages (100);
        }

        EXPECT_TRUE (differing (values, allValues()).isEmpty()) << differing (values, allValues()).joinIntoString ("\n");
        EXPECT_TRUE (memories == effectMemories (*processor));
    }
}
