// The step panels' state trees and the module preset files built from them: the attributes each panel
// writes and in which order and form, what loading a tree does to the controls and the parameters
// (also for missing, out-of-range and malformed attributes), and the ".qvstpseq" / ".qvstplfo" files.
#include "StepRig.h"

namespace
{
using namespace qvtest;

juce::StringArray propertyNames (const juce::ValueTree& tree)
{
    juce::StringArray names;

    for (int i = 0; i < tree.getNumProperties(); ++i)
        names.add (tree.getPropertyName (i).toString());

    return names;
}

class StepStateTrees : public StepRig
{
};

TEST_F (StepStateTrees, DefaultTreesHoldTheirAttributesInOrder)
{
    QvStepSEQ_StepPanel grid;
    QvStepLfo_LockButtonPanel locks;
    QvStepSEQ_StepOnOffPanel onOff;
    QvStepLfo_StepRatePanel rates;

    // Built without parameters: the trees as their panels first write them.
    const auto& wave = grid.getState();
    EXPECT_EQ (wave.getType().toString(), "stepwave");
    EXPECT_EQ (wave.getNumChildren(), 0);
    ASSERT_EQ (wave.getNumProperties(), 32);

    juce::StringArray expectedWave, expectedLock, expectedOnOff, expectedRate;

    for (int k = 1; k <= 16; ++k)
    {
        expectedWave.addArray ({ "wf_step" + step (k), "wf_wave" + step (k) });
        expectedLock.add ("lock_step" + step (k));
        expectedOnOff.add ("onoff_step" + step (k));
        expectedRate.addArray ({ "rate_mode1_step" + step (k), "rate_mode2_step" + step (k) });
        EXPECT_TRUE (wave["wf_step" + step (k)].isDouble());
        EXPECT_EQ ((double) wave["wf_step" + step (k)], 0.0);
        EXPECT_TRUE (wave["wf_wave" + step (k)].isString());
        EXPECT_EQ (wave["wf_wave" + step (k)].toString(), "0");
    }

    EXPECT_EQ (propertyNames (wave), expectedWave);

    // The rows' defaults before anything is written into them.
    EXPECT_EQ (propertyNames (locks.rowTree), expectedLock);
    EXPECT_EQ (propertyNames (onOff.rowTree), expectedOnOff);
    EXPECT_EQ (propertyNames (rates.rateTree), expectedRate);
    EXPECT_EQ (locks.rowTree.getType().toString(), "steplock");
    EXPECT_EQ (onOff.rowTree.getType().toString(), "steponoff");
    EXPECT_EQ (rates.rateTree.getType().toString(), "steprate");

    for (int k = 1; k <= 16; ++k)
    {
        EXPECT_TRUE (locks.rowTree["lock_step" + step (k)].isBool());
        EXPECT_FALSE ((bool) locks.rowTree["lock_step" + step (k)]);
        EXPECT_TRUE (onOff.rowTree["onoff_step" + step (k)].isInt());
        EXPECT_EQ ((int) onOff.rowTree["onoff_step" + step (k)], 1);
        EXPECT_TRUE (rates.rateTree["rate_mode1_step" + step (k)].isDouble());
        EXPECT_TRUE (rates.rateTree["rate_mode2_step" + step (k)].isDouble());
    }
}

TEST_F (StepStateTrees, WrittenTreesCarryTheControlsInTheirForms)
{
    auto& seq = makeStepPage<QvStepSEQ_Main> (0);
    auto& lfo = makeStepPage<QvStepLfo_Main> (1);
    setRaw ("m1_sseq_vl3", 0.3f);
    setRaw ("m1_sseq_w3", 11.0f);
    setRaw ("m1_sseq_lk4", 1.0f);
    setRaw ("m1_sseq_on5", 0.0f);
    setRaw ("m1_sseq_swg", 0.25f);
    setRaw ("m2_slfo_m1_r2", 12.0f);
    setRaw ("m2_slfo_m2_r2", 0.75f);
    setRaw ("m2_slfo_stepratemode", 1.0f);
    deliverPendingMessages();

    const auto& wave = seq.stepPanel.getState();
    EXPECT_EQ ((double) wave["wf_step3"], (double) 0.3f);   // rounded to single precision
    EXPECT_EQ (wave["wf_wave3"].toString(), "11");

    const auto& locks = seq.lockPanel.getState();
    EXPECT_TRUE (locks["lock_step4"].isBool());
    EXPECT_TRUE ((bool) locks["lock_step4"]);

    const auto& onOff = seq.onOffPanel.getState();
    EXPECT_TRUE (onOff["onoff_step5"].isInt());
    EXPECT_EQ ((int) onOff["onoff_step5"], 0);
    EXPECT_EQ ((int) onOff["onoff_step6"], 1);

    // "spd" is the item index: "1/8" is item 7 and writes 6.
    const auto& strip = seq.controlPanel.getState();
    EXPECT_EQ (seq.controlPanel.speedMenu.getText(), "1/8");
    EXPECT_EQ (propertyNames (strip), juce::StringArray ({ "dir", "spd", "start", "size", "swing" }));
    EXPECT_TRUE (strip["spd"].isInt());
    EXPECT_EQ ((int) strip["spd"], 6);
    EXPECT_TRUE (strip["dir"].isInt());
    EXPECT_TRUE (strip["swing"].isDouble());
    EXPECT_NEAR ((double) strip["swing"], 0.25, 1.0e-6);
    EXPECT_EQ ((double) strip["size"], 15.0);

    const auto& rates = lfo.ratePanel.getState();
    EXPECT_TRUE (rates["rate_mode1_step2"].isInt());
    EXPECT_EQ ((int) rates["rate_mode1_step2"], 13);
    EXPECT_EQ ((int) rates["rate_mode1_step1"], 1);
    EXPECT_TRUE (rates["rate_mode2_step2"].isDouble());
    EXPECT_NEAR ((double) rates["rate_mode2_step2"], 0.75, 1.0e-6);

    const auto& lfoStrip = lfo.controlPanel.getState();
    EXPECT_EQ (propertyNames (lfoStrip), juce::StringArray ({ "spd", "start", "size", "stepratemode", "swing" }));
    EXPECT_TRUE (lfoStrip["stepratemode"].isBool());
    EXPECT_TRUE ((bool) lfoStrip["stepratemode"]);
}

TEST_F (StepStateTrees, LoadingTreesSetsControlsAndParameters)
{
    auto& seq = makeStepPage<QvStepSEQ_Main> (0);
    auto& lfo = makeStepPage<QvStepLfo_Main> (0);

    struct StripCase
    {
        const char* text;   // a "numbsliders" element as a file holds it
        float dir, spd, start, size, swing;
    };

    const StripCase cases[] = {
        { R"(<numbsliders dir="2.7" spd="24" start="3" size="7" swing="0.5"/>)", 2, 24, 3, 7, 0.5f },
        { R"(<numbsliders dir="-3" spd="0" start="-4" size="99" swing="7"/>)", 0, 0, 0, 15, 1 },
        { R"(<numbsliders dir="7.9"/>)", 5, 6, 0, 15, 0 },
        // Missing attributes read as the defaults; what is not a number reads as 0.
        { R"(<numbsliders dir="abc" start="nan" size="inf"/>)", 0, 6, 0, 15, 0 },
        // An index without an item leaves no selection, which the menu's parameter reads as its first value.
        { R"(<numbsliders spd="40"/>)", 0, 0, 0, 15, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // Values away from every case's result first, so that each load has something to change.
        setRaw ("m1_sseq_dir", 4.0f);
        setRaw ("m1_sseq_spd", 11.0f);
        setRaw ("m1_sseq_start", 9.0f);
        setRaw ("m1_sseq_size", 2.0f);
        setRaw ("m1_sseq_swg", 0.8f);
        deliverPendingMessages();

        const auto tree = juce::ValueTree::fromXml (c.text);
        seq.controlPanel.loadState (tree);
        deliverPendingMessages();

        EXPECT_EQ (raw ("m1_sseq_dir"), c.dir);
        EXPECT_EQ (seq.controlPanel.dirButtons.getCurrentIndex(), (int) c.dir);
        EXPECT_EQ (raw ("m1_sseq_spd"), c.spd);
        EXPECT_EQ (raw ("m1_sseq_start"), c.start);
        EXPECT_EQ (raw ("m1_sseq_size"), c.size);
        EXPECT_NEAR (raw ("m1_sseq_swg"), c.swing, 1.0e-6f);

        // The tree loaded is the one the next save writes into.
        EXPECT_TRUE (seq.controlPanel.getState() == tree);
    }

    EXPECT_EQ (seq.controlPanel.speedMenu.getSelectedId(), 1);

    // "spd" 24 is "32/1".
    seq.controlPanel.loadState (juce::ValueTree::fromXml (R"(<numbsliders spd="24"/>)"));
    EXPECT_EQ (seq.controlPanel.speedMenu.getText(), "32/1");

    // The step LFO's strip: the mode toggle follows "stepratemode", and so does its parameter.
    lfo.controlPanel.loadState (juce::ValueTree::fromXml (R"(<numbsliders spd="3" stepratemode="1"/>)"));
    EXPECT_EQ (raw ("m1_slfo_stepratemode"), 1.0f);
    EXPECT_EQ (raw ("m1_slfo_spd"), 3.0f);
    lfo.controlPanel.loadState (juce::ValueTree::fromXml (R"(<numbsliders/>)"));
    EXPECT_EQ (raw ("m1_slfo_stepratemode"), 0.0f);
    EXPECT_EQ (raw ("m1_slfo_spd"), 6.0f);

    // Rows: a missing on/off attribute switches the step on; a lock from a file locks the step, and
    // the page tells the grid.
    for (int k = 1; k <= 16; ++k)
        setRaw ("m1_sseq_on" + step (k), 0.0f);

    seq.onOffPanel.loadState (juce::ValueTree::fromXml (R"(<steponoff onoff_step1="0" onoff_step2="1"/>)"));
    seq.lockPanel.loadState (juce::ValueTree::fromXml (R"(<steplock lock_step3="1" lock_step4="true" lock_step5="0"/>)"));
    EXPECT_EQ (raw ("m1_sseq_on1"), 0.0f);

    for (int k = 2; k <= 16; ++k)
        EXPECT_EQ (raw ("m1_sseq_on" + step (k)), 1.0f) << k;

    EXPECT_EQ (raw ("m1_sseq_lk3"), 1.0f);
    EXPECT_EQ (raw ("m1_sseq_lk4"), 1.0f);
    EXPECT_EQ (raw ("m1_sseq_lk5"), 0.0f);
    EXPECT_TRUE (seq.stepPanel.stepLocks["3"]);

    // Rates: an item outside the menu is bounded by the parameter; a missing slider reads 0.5.
    lfo.ratePanel.loadState (juce::ValueTree::fromXml (R"(<steprate rate_mode1_step1="26" rate_mode2_step1="0.2" rate_mode1_step2="99"/>)"));
    deliverPendingMessages();
    EXPECT_EQ (raw ("m1_slfo_m1_r1"), 25.0f);
    EXPECT_NEAR (raw ("m1_slfo_m2_r1"), 0.2f, 1.0e-6f);
    EXPECT_TRUE (juce::isPositiveAndNotGreaterThan (raw ("m1_slfo_m1_r2"), 25.0f));
    EXPECT_EQ (raw ("m1_slfo_m2_r4"), 0.5f);
    EXPECT_EQ (raw ("m1_slfo_m1_r4"), 0.0f);

    // An invalid tree loads nothing; the next write builds the defaults and fills them from the controls.
    seq.stepPanel.loadState ({});
    EXPECT_FALSE (seq.stepPanel.stepwaveTree.isValid());
    EXPECT_EQ (seq.stepPanel.getState().getNumProperties(), 32);
}

TEST_F (StepStateTrees, WaveformTextsOutsideTheShapesNeverNameAnIcon)
{
    auto& page = makeStepPage<QvStepSEQ_Main> (0);

    struct Case
    {
        const char* text;
        int wave;
    };

    // A text that is not a whole number 0..12 is read as a number and clamped, and the icon key is
    // rewritten from the step's waveform, also where the clamp leaves it unchanged.
    const Case cases[] = { { "abc", 0 }, { "99", 12 }, { "-1", 0 }, { "2.5", 3 }, { "12", 12 }, { "1e400", 0 }, { "", 0 },
                           { " 7", 7 }, { "7x", 7 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("\"") + c.text + "\"");

        // Step 2 already at the clamped waveform: the slider reports no change.
        setRaw ("m1_sseq_w2", (float) c.wave);
        setRaw ("m1_sseq_w1", c.wave == 5 ? 6.0f : 5.0f);
        deliverPendingMessages();

        juce::ValueTree tree ("stepwave");
        tree.setProperty ("wf_step1", 0.6, nullptr);
        tree.setProperty ("wf_wave1", c.text, nullptr);
        tree.setProperty ("wf_step2", 0.4, nullptr);
        tree.setProperty ("wf_wave2", c.text, nullptr);
        page.stepPanel.loadState (tree);
        deliverPendingMessages();

        for (int k : { 1, 2 })
        {
            EXPECT_EQ (page.stepPanel.valueSliders[k - 1]->getTextValueSuffix(), juce::String (c.wave)) << k;
            EXPECT_EQ (raw ("m1_sseq_w" + step (k)), (float) c.wave) << k;
        }

        EXPECT_NEAR (raw ("m1_sseq_vl1"), 0.6f, 1.0e-6f);

        // Missing attributes load as 0.0 and "0".
        EXPECT_EQ (raw ("m1_sseq_vl3"), 0.0f);
        EXPECT_EQ (page.stepPanel.valueSliders[2]->getTextValueSuffix(), "0");

        // The grid paints with such keys like any other.
        EXPECT_FALSE (paintToImage (page.stepPanel).isNull());
    }
}

class StepPresetFiles : public StepRig
{
public:
    // Answers the save chooser with the file, as a user would.
    static void answerSaveWith (QvModulePresetHandler& presets, const juce::File& file)
    {
        presets.chooseSaveFile = [file] (const juce::File&) { return file; };
    }
};

TEST_F (StepPresetFiles, FilesRoundTripEveryPanel)
{
    struct Kind
    {
        const char* family;
        const char* extension;
        const char* root;
        int children;
    };

    for (const auto& kind : { Kind { "_sseq_", ".qvstpseq", "stepseq", 4 }, Kind { "_slfo_", ".qvstplfo", "steplfo", 5 } })
    {
        SCOPED_TRACE (kind.extension);
        pages.clear();
        const bool lfo = juce::String (kind.family) == "_slfo_";
        QvModulePresetHandler* presets = nullptr;
        qvModulator_GuiCommon* page = nullptr;

        if (lfo)
        {
            auto& p = makeStepPage<QvStepLfo_Main> (0);
            presets = &p;
            page = &p;
        }
        else
        {
            auto& p = makeStepPage<QvStepSEQ_Main> (0);
            presets = &p;
            page = &p;
        }

        const juce::String prefix = juce::String ("m1") + kind.family;
        page->setPresetFolder (scratch.getFullPathName());

        // A pattern in every family of the page.
        juce::StringArray ids;

        for (int k = 1; k <= 16; ++k)
        {
            for (const auto& [name, value] : std::initializer_list<std::pair<const char*, float>> {
                     { "vl", (float) k / 16.0f }, { "w", (float) (k % 13) }, { "lk", (float) (k % 2) }, { "on", (float) (k % 3 != 0) } })
            {
                setRaw (prefix + name + step (k), value);
                ids.add (prefix + name + step (k));
            }

            if (lfo)
            {
                setRaw (prefix + "m1_r" + step (k), (float) (k + 5));
                setRaw (prefix + "m2_r" + step (k), (float) k / 32.0f);
                ids.addArray ({ prefix + "m1_r" + step (k), prefix + "m2_r" + step (k) });
            }
        }

        for (const auto& [name, value] : std::initializer_list<std::pair<const char*, float>> {
                 { "spd", 9.0f }, { "start", 2.0f }, { "size", 11.0f }, { "swg", 0.35f } })
        {
            setRaw (prefix + name, value);
            ids.add (prefix + name);
        }

        if (lfo)
        {
            setRaw (prefix + "stepratemode", 1.0f);
            ids.add (prefix + "stepratemode");
        }
        else
        {
            setRaw (prefix + "dir", 4.0f);
            ids.add (prefix + "dir");
        }

        deliverPendingMessages();
        std::vector<float> saved;

        for (const auto& id : ids)
            saved.push_back (raw (id));

        // "Save" without a current file saves as; the name "pattern" gets the extension.
        answerSaveWith (*presets, scratch.getChildFile ("pattern"));
        presets->handlePresetCommand (QvModulePresetHandler::saveItem, page);
        const auto file = scratch.getChildFile (juce::String ("pattern") + kind.extension);
        ASSERT_TRUE (waitUntil ([&] { return file.existsAsFile(); }, 10000));
        EXPECT_EQ (presets->presetNameValue.toString(), "pattern");

        const auto xml = juce::parseXML (file);
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getTagName(), kind.root);
        EXPECT_EQ (xml->getStringAttribute ("presetname"), "pattern");
        EXPECT_EQ (xml->getNumChildElements(), kind.children);
        EXPECT_TRUE (file.loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

        // Everything changed, then the file loaded from the menu.
        for (const auto& id : ids)
            setRaw (id, 0.0f);

        deliverPendingMessages();
        presets->buildPresetMenu();
        ASSERT_EQ (presets->presetFiles.size(), 1);
        presets->handlePresetCommand (QvModulePresetHandler::firstPresetItem, page);
        deliverPendingMessages();

        for (int i = 0; i < ids.size(); ++i)
            EXPECT_NEAR (raw (ids[i]), saved[(size_t) i], 1.0e-6f) << ids[i];

        EXPECT_EQ (presets->currentPresetFile, file.getFullPathName());

        // A file that does not read as XML changes nothing.
        setRaw (prefix + "vl1", 0.7f);
        file.replaceWithText ("not a preset <");
        presets->handlePresetCommand (QvModulePresetHandler::firstPresetItem, page);
        deliverPendingMessages();
        EXPECT_NEAR (raw (prefix + "vl1"), 0.7f, 1.0e-6f);
    }
}

TEST_F (StepPresetFiles, AStepSequencerFileOnTheStepLfoGoesByPosition)
{
    auto& seq = makeStepPage<QvStepSEQ_Main> (0);
    auto& lfo = makeStepPage<QvStepLfo_Main> (0);
    seq.setPresetFolder (scratch.getFullPathName());
    lfo.setPresetFolder (scratch.getFullPathName());

    setRaw ("m1_sseq_vl6", 0.5f);
    setRaw ("m1_sseq_w6", 8.0f);
    deliverPendingMessages();
    answerSaveWith (seq, scratch.getChildFile ("renamed.qvstplfo"));
    seq.handlePresetCommand (QvModulePresetHandler::saveAsItem, &seq);
    const auto file = scratch.getChildFile ("renamed.qvstplfo.qvstpseq");
    ASSERT_TRUE (waitUntil ([&] { return file.existsAsFile(); }, 10000));
    ASSERT_TRUE (file.moveFileTo (scratch.getChildFile ("renamed.qvstplfo")));

    // Child 0 is the grid for both; child 3 ("numbsliders") lands on the on/off row and reads as all on.
    setRaw ("m1_slfo_on2", 0.0f);
    lfo.buildPresetMenu();
    ASSERT_EQ (lfo.presetFiles.size(), 1);
    lfo.handlePresetCommand (QvModulePresetHandler::firstPresetItem, &lfo);
    deliverPendingMessages();
    EXPECT_EQ (raw ("m1_slfo_vl6"), 0.5f);
    EXPECT_EQ (raw ("m1_slfo_w6"), 8.0f);
    EXPECT_EQ (raw ("m1_slfo_on2"), 1.0f);
    EXPECT_EQ (lfo.presetNameValue.toString(), "renamed.qvstplfo");
}
} // namespace
