#include "processor/HostParameterSet.h"
#include "processor/QvtarvexAudioProcessor.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>
#include <thread>

namespace
{
float value (QvtarvexAudioProcessor& p, const juce::String& id)
{
    return p.getValueTreeState().getParameter (id)->getValue();
}

void set (QvtarvexAudioProcessor& p, const juce::String& id, float v)
{
    p.getValueTreeState().getParameter (id)->setValueNotifyingHost (v);
}

std::vector<float> snapshot (QvtarvexAudioProcessor& p)
{
    std::vector<float> v;
    for (int i = 0; i < 610; ++i)
        v.push_back (p.getParameterValue (i));
    return v;
}

// Waits until every change so far is in a closed undo step (and a new instance's history is cleared).
bool settled (QvtarvexAudioProcessor& p)
{
    return qvtest::waitUntil ([&p] { return p.isUndoHistorySettled(); }, 10000);
}

// The crossover switches as "S" (solo) and "M" (mute) per band, low to high, once the interlock has
// answered the user's latest change (it runs on the message thread after it, and its answer joins the
// change's undo step) and that step has closed.
juce::String bands (QvtarvexAudioProcessor& p)
{
    qvtest::deliverPendingMessages();
    EXPECT_TRUE (settled (p));
    juce::String s;

    for (auto* b : { "low", "mid", "high" })
        s << (value (p, juce::String ("xover_") + b + "_solo") > 0.5f ? "S" : "-")
          << (value (p, juce::String ("xover_") + b + "_mute") > 0.5f ? "M" : "-") << " ";

    return s.trim();
}

// A set of the host's: through the format wrapper on its message thread, or automation from a thread of
// its own.
void hostSet (QvtarvexAudioProcessor& p, const juce::String& id, float v, bool onMessageThread)
{
    if (onMessageThread)
    {
        const qv::HostParameterSet fromHost;
        set (p, id, v);
    }
    else
    {
        std::thread ([&] { set (p, id, v); }).join();
    }
}

std::vector<int> changedIndices (const std::vector<float>& before, const std::vector<float>& after)
{
    std::vector<int> changed;
    for (int i = 0; i < 610; ++i)
        if (std::abs (before[(size_t) i] - after[(size_t) i]) > 1e-7f)
            changed.push_back (i);
    return changed;
}
} // namespace

TEST (QvParamBase, CrossoverSoloAndMuteInterlock)
{
    QvtarvexAudioProcessor p;

    set (p, "xover_low_solo", 1.0f);
    EXPECT_EQ (bands (p), "S- -M -M");
    set (p, "xover_mid_solo", 1.0f);
    EXPECT_EQ (bands (p), "-M S- -M");
    set (p, "xover_mid_solo", 0.0f);
    EXPECT_EQ (bands (p), "-- -- --");

    // Muting a soloed band clears its solo, which unmutes the other two.
    set (p, "xover_high_solo", 1.0f);
    EXPECT_EQ (bands (p), "-M -M S-");
    set (p, "xover_high_mute", 1.0f);
    EXPECT_EQ (bands (p), "-- -- -M");

    // Unmuting leaves solos alone.
    set (p, "xover_high_mute", 0.0f);
    EXPECT_EQ (bands (p), "-- -- --");
}

TEST (QvParamBase, RandomizeStaysWithinEachRowsInterval)
{
    QvtarvexAudioProcessor p;

    for (int round = 0; round < 40; ++round)
    {
        p.randomizeSection (false, QvParamBase::filterSection);
        EXPECT_LE (value (p, "svf_reso"), 0.97f + 1e-6f);
        EXPECT_LE (value (p, "svf_drive"), 0.5f + 1e-6f);

        set (p, "filt_mode", 0.75f);   // dual filter
        p.randomizeSection (false, QvParamBase::filterSection);
        EXPECT_GE (value (p, "dual_f1_reso"), 0.1f - 1e-6f);
        EXPECT_LE (value (p, "dual_f1_reso"), 0.93f + 1e-6f);
        set (p, "filt_mode", 0.0f);

        set (p, "m1_typ", 0.75f);      // envelope follower
        p.randomizeSection (false, QvParamBase::mod1Section);
        EXPECT_LE (value (p, "m1_envf_hp"), 0.5f + 1e-6f);
        EXPECT_GE (value (p, "m1_envf_lp"), 0.5f - 1e-6f);
    }
}

TEST (QvParamBase, ARangeBelowOneMovesValuesByAtMostThatShare)
{
    QvtarvexAudioProcessor p;
    set (p, "rndrg_f", 0.5f);   // range 0.25
    set (p, "svf_cf", 0.5f);
    set (p, "svf_mode", 0.1f);

    for (int round = 0; round < 30; ++round)
    {
        const auto cf = value (p, "svf_cf");
        const auto mode = value (p, "svf_mode");
        p.randomizeFilterSection (false);
        EXPECT_LE (std::abs (value (p, "svf_cf") - cf), 0.25f + 1e-6f);
        EXPECT_LE (std::abs (value (p, "svf_mode") - mode), 0.25f + 1e-6f);
        EXPECT_GE (value (p, "svf_mode"), 0.0f);
    }

    // A range of 0 keeps values but pulls an out-of-interval value to its limit.
    set (p, "rndrg_f", 0.0f);
    set (p, "svf_reso", 1.0f);
    const auto cf = value (p, "svf_cf");
    p.randomizeFilterSection (false);
    EXPECT_NEAR (value (p, "svf_cf"), cf, 1e-6f);
    EXPECT_NEAR (value (p, "svf_reso"), 0.97f, 1e-6f);
}

TEST (QvParamBase, ClearingSetsExactlyWhatRandomizingTouches)
{
    struct Case { const char* name; int section; std::vector<std::pair<const char*, float>> setup; };
    const Case cases[] = {
        { "svf", QvParamBase::filterSection, { { "rndopt_m", 1.0f } } },
        { "reso", QvParamBase::filterSection, { { "filt_mode", 0.25f } } },
        { "xover", QvParamBase::filterSection, { { "filt_mode", 0.5f }, { "rndopt_m", 1.0f } } },
        { "dual", QvParamBase::filterSection, { { "filt_mode", 0.75f } } },
        { "vowel", QvParamBase::filterSection, { { "filt_mode", 1.0f }, { "rndopt_m", 1.0f } } },
        { "amp", QvParamBase::ampSection, {} },
        { "lfo", QvParamBase::mod2Section, {} },
        { "steplfo", QvParamBase::mod1Section, { { "m1_typ", 0.25f } } },
        { "stepseq", QvParamBase::mod1Section, { { "m1_typ", 0.5f } } },
        { "envf", QvParamBase::mod1Section, { { "m1_typ", 0.75f } } },
        { "fx", QvParamBase::fx2Section, { { "rndopt_f", 1.0f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        QvtarvexAudioProcessor p;

        for (auto& [id, v] : c.setup)
            set (p, id, v);

        const auto initial = snapshot (p);
        p.randomizeSection (false, c.section);
        const auto randomized = snapshot (p);
        const auto touched = changedIndices (initial, randomized);
        EXPECT_FALSE (touched.empty());

        p.randomizeSection (true, c.section);
        const auto cleared = snapshot (p);

        for (int i = 0; i < 610; ++i)
        {
            const bool wasTouched = std::find (touched.begin(), touched.end(), i) != touched.end();

            if (wasTouched)
                EXPECT_NEAR (cleared[(size_t) i], p.getDefaultValue (i), 1e-6f) << p.paramIdList[i];
            else if (std::abs (initial[(size_t) i] - p.getDefaultValue (i)) < 1e-7f)
                EXPECT_NEAR (cleared[(size_t) i], initial[(size_t) i], 1e-6f) << p.paramIdList[i];
        }

        // Nothing outside the section moved.
        for (int i : touched)
        {
            const auto& id = p.paramIdList[i];
            const juce::String prefix = juce::String (c.name) == "amp" ? "filt_" : juce::String (c.name) == "fx" ? "fx2_"
                                      : c.section == QvParamBase::mod1Section ? "m1_" : c.section == QvParamBase::mod2Section ? "m2_"
                                      : juce::String (c.name) + "_";
            EXPECT_TRUE (id.startsWith (prefix)) << id;
        }
    }
}

TEST (QvParamBase, StepWalkWrapsAndSkipsLockedSteps)
{
    QvtarvexAudioProcessor p;
    set (p, "m1_typ", 0.25f);
    set (p, "m1_slfo_start", 14.0f / 15.0f);   // step 15
    set (p, "m1_slfo_size", 3.0f / 15.0f);     // four steps: 15, 16, 1, 2
    set (p, "m1_slfo_lk16", 1.0f);

    const auto before = snapshot (p);
    p.randomizeModSection (false, 0);
    const auto after = snapshot (p);

    juce::StringArray changedSteps;
    for (int i : changedIndices (before, after))
        if (p.paramIdList[i].startsWith ("m1_slfo_vl"))
            changedSteps.add (p.paramIdList[i].fromLastOccurrenceOf ("vl", false, false));

    changedSteps.sort (true);
    EXPECT_EQ (changedSteps.joinIntoString (","), "1,15,2");

    // Randomizing never switches steps off; clearing switches the walked steps back on.
    set (p, "m1_slfo_on1", 0.0f);
    set (p, "m1_slfo_on5", 0.0f);
    p.randomizeModSection (true, 0);
    EXPECT_EQ (value (p, "m1_slfo_on1"), 1.0f);
    EXPECT_EQ (value (p, "m1_slfo_on5"), 0.0f);
}

TEST (QvParamBase, MultiPointEnvelopeCommandsGoToTheEditor)
{
    QvtarvexAudioProcessor p;
    set (p, "m2_typ", 1.0f);

    struct Listener : juce::Value::Listener
    {
        void valueChanged (juce::Value& v) override { seen.add (v.getValue()); }
        juce::Array<juce::var> seen;
    } listener;

    p.mpEnvRequestValue.addListener (&listener);
    const auto before = snapshot (p);
    p.randomizeModSection (false, 1);
    EXPECT_EQ ((int) p.mpEnvRequestValue.getValue(), 2);
    p.randomizeModSection (true, 1);
    EXPECT_EQ ((int) p.mpEnvRequestValue.getValue(), 3);
    EXPECT_TRUE (changedIndices (before, snapshot (p)).empty());
    p.mpEnvRequestValue.removeListener (&listener);
}

TEST (QvParamBase, InitialiseAllRespectsTheLocks)
{
    QvtarvexAudioProcessor p;
    set (p, "in_lock", 1.0f);
    set (p, "in_lev", 0.9f);
    set (p, "out_lev", 0.9f);
    set (p, "filt_dw", 0.2f);
    set (p, "rndrg_a", 0.3f);
    p.initialiseAllParameters();

    EXPECT_EQ (value (p, "in_lock"), 1.0f);
    EXPECT_NEAR (value (p, "in_lev"), 0.9f, 1e-6f);
    EXPECT_NEAR (value (p, "out_lev"), 0.5f, 1e-6f);
    EXPECT_EQ (value (p, "filt_dw"), 1.0f);
    EXPECT_EQ (value (p, "rndrg_a"), 1.0f);
}

TEST (QvParamBase, UndoRestoresARandomizeAsOneStep)
{
    QvtarvexAudioProcessor p;
    ASSERT_TRUE (settled (p));   // the creation is not undoable

    set (p, "filt_mode", 0.0f);
    const auto before = snapshot (p);
    p.beginNewTransaction();
    p.randomizeFilterSection (false);
    const auto randomized = snapshot (p);
    ASSERT_FALSE (changedIndices (before, randomized).empty());
    ASSERT_TRUE (settled (p));

    p.undo();
    EXPECT_TRUE (changedIndices (before, snapshot (p)).empty());
    p.redo();
    EXPECT_TRUE (changedIndices (randomized, snapshot (p)).empty());

    // Changes with no pause between them form one step; the step closes by itself once they pause.
    p.setParameterValue (1, 0.1f);
    p.setParameterValue (1, 0.2f);
    ASSERT_TRUE (settled (p));
    p.setParameterValue (1, 0.3f);
    ASSERT_TRUE (settled (p));
    p.undo();
    EXPECT_NEAR (value (p, "filt_dw"), 0.2f, 1e-6f);
    p.undo();
    EXPECT_NEAR (value (p, "filt_dw"), randomized[1], 1e-6f);
}

// An undo at once after an edit, before the edit's step closes by itself, takes back that edit and
// nothing before it; a redo at once after it brings it back.
TEST (QvParamBase, AnUndoRightAfterAnEditTakesBackThatEdit)
{
    QvtarvexAudioProcessor p;
    ASSERT_TRUE (settled (p));
    const auto dw = p.paramIdList.indexOf ("filt_dw"), pan = p.paramIdList.indexOf ("filt_pan");
    const auto dwBefore = value (p, "filt_dw"), panBefore = value (p, "filt_pan");

    p.setParameterValue (pan, 0.8f);
    ASSERT_TRUE (settled (p));

    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));
        p.setParameterValue (dw, 0.25f);
        ASSERT_TRUE (p.hasOpenUndoStep()) << "the edit's step closed before the undo";
        p.undo();
        EXPECT_NEAR (value (p, "filt_dw"), dwBefore, 1e-6f) << "the undo did not take the edit back";
        EXPECT_NEAR (value (p, "filt_pan"), 0.8f, 1e-6f) << "the undo took back the step before the edit";
        p.redo();
        EXPECT_NEAR (value (p, "filt_dw"), 0.25f, 1e-6f);
        p.undo();
        EXPECT_NEAR (value (p, "filt_dw"), dwBefore, 1e-6f);
    }

    p.undo();
    EXPECT_NEAR (value (p, "filt_pan"), panBefore, 1e-6f);
}

TEST (QvParamBase, UndoTakesBackASoloTogetherWithTheMutesItSet)
{
    // A solo clicked through the undoable path (the randomizer's) and through the parameter itself (an
    // editor control or the host); the mid band was muted by hand before.
    for (const bool throughParameter : { false, true })
    {
        SCOPED_TRACE (throughParameter ? "parameter" : "undoable set");
        QvtarvexAudioProcessor p;

        ASSERT_TRUE (settled (p));   // the creation is not undoable
        p.setParameterValue (p.paramIdList.indexOf ("xover_mid_mute"), 1.0f);
        ASSERT_EQ (bands (p), "-- -M --");

        if (throughParameter)
            set (p, "xover_low_solo", 1.0f);
        else
            p.setParameterValue (p.paramIdList.indexOf ("xover_low_solo"), 1.0f);

        ASSERT_EQ (bands (p), "S- -M -M");

        // One step holds the solo and what the interlock set; the hand-made mute comes back with it.
        p.undo();
        EXPECT_EQ (bands (p), "-- -M --");
        p.redo();
        EXPECT_EQ (bands (p), "S- -M -M");
        p.undo();
        p.undo();
        EXPECT_EQ (bands (p), "-- -- --");
    }
}

TEST (QvParamBase, NonFiniteValuesFromAHostAreIgnored)
{
    QvtarvexAudioProcessor p;
    set (p, "filt_dw", 0.3f);

    for (auto bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity() })
    {
        // Both ways a wrapper hands a host's value on: a plain set, and a set with notification.
        auto* param = p.getValueTreeState().getParameter ("filt_dw");
        param->setValue (bad);
        param->setValueNotifyingHost (bad);
        EXPECT_NEAR (value (p, "filt_dw"), 0.3f, 1e-6f);
    }

    const auto text = p.getStateAsXmlString();
    EXPECT_FALSE (text.containsIgnoreCase ("nan") || text.containsIgnoreCase ("inf"));
    EXPECT_NEAR (juce::parseXML (text)->getDoubleAttribute ("filt_dw"), 0.3, 1e-6);
}

// The undo history holds the user's edits only. A change the host makes (its set of a parameter through
// the format wrapper on the message thread, automation from another thread, a state it loads) is no
// step and joins none; an undo leaves a parameter the host moved since the step to the host.
TEST (QvParamBase, TheHostsChangesStayOutOfTheUndoHistory)
{
    for (const bool onMessageThread : { true, false })
    {
        SCOPED_TRACE (onMessageThread ? "host set on the message thread" : "automation from another thread");
        QvtarvexAudioProcessor p;
        ASSERT_TRUE (settled (p));

        // A user edit and, within the same 60 ms, a host change: undo takes back the edit alone.
        set (p, "svf_ftype", 1.0f);
        hostSet (p, "filt_amp", 0.3f, onMessageThread);
        ASSERT_TRUE (settled (p));
        hostSet (p, "filt_amp", 0.4f, onMessageThread);
        ASSERT_TRUE (settled (p));
        ASSERT_TRUE (p.undoManager.canUndo());
        p.undo();
        EXPECT_EQ (value (p, "svf_ftype"), 0.0f);
        EXPECT_NEAR (value (p, "filt_amp"), 0.4f, 1e-6f) << "the undo wrote a value of the host's";
        EXPECT_FALSE (p.undoManager.canUndo()) << "the host's changes made a step";

        // The user turns a parameter the host then moves: undo and redo leave the host's value.
        set (p, "filt_pan", 0.8f);
        ASSERT_TRUE (settled (p));
        hostSet (p, "filt_pan", 0.2f, onMessageThread);
        p.undo();
        EXPECT_NEAR (value (p, "filt_pan"), 0.2f, 1e-6f);
        p.redo();
        EXPECT_NEAR (value (p, "filt_pan"), 0.2f, 1e-6f);
    }
}

// The user turns Pan, the host moves it, and the user turns it again before the step closes: the step
// knows the host's change came before the user's last one, so undo takes Pan back to where the step found
// it and redo brings the user's last value.
TEST (QvParamBase, UndoTakesBackAParameterTheUserTurnedAgainAfterTheHost)
{
    for (const bool onMessageThread : { true, false })
    {
        SCOPED_TRACE (onMessageThread ? "host set on the message thread" : "automation from another thread");
        QvtarvexAudioProcessor p;
        ASSERT_TRUE (settled (p));
        const auto before = value (p, "filt_pan");

        set (p, "filt_pan", 0.8f);
        hostSet (p, "filt_pan", 0.2f, onMessageThread);
        set (p, "filt_pan", 0.6f);
        ASSERT_TRUE (p.hasOpenUndoStep()) << "the three changes are meant for one step";
        ASSERT_TRUE (settled (p));

        p.undo();
        EXPECT_NEAR (value (p, "filt_pan"), before, 1e-6f) << "the undo left the user's last turn";
        p.redo();
        EXPECT_NEAR (value (p, "filt_pan"), 0.6f, 1e-6f);
    }
}

// A two-state switch the user clicked and the host then set back: the host's change holds through undo
// and redo, though the switch holds the value the step started from again; the user's next click, on
// another control, comes and goes with undo and redo.
TEST (QvParamBase, UndoAndRedoLeaveASwitchTheHostSetBack)
{
    struct HostPath { const char* name; bool onMessageThread; };

    for (const auto& path : { HostPath { "the host's set on its message thread", true },
                              HostPath { "automation from another thread", false } })
    {
        SCOPED_TRACE (path.name);
        QvtarvexAudioProcessor p;
        ASSERT_TRUE (settled (p));

        set (p, "svf_drive_prepost", 1.0f);   // the user clicks "Post"
        ASSERT_TRUE (settled (p));

        if (path.onMessageThread)
        {
            const qv::HostParameterSet fromHost;
            set (p, "svf_drive_prepost", 0.0f);
        }
        else
        {
            std::thread ([&p] { set (p, "svf_drive_prepost", 0.0f); }).join();
        }

        set (p, "svf_ftype", 1.0f);           // the user clicks "Type2"
        ASSERT_TRUE (settled (p));

        p.undo();
        EXPECT_EQ (value (p, "svf_ftype"), 0.0f);
        EXPECT_EQ (value (p, "svf_drive_prepost"), 0.0f);
        p.undo();
        EXPECT_EQ (value (p, "svf_drive_prepost"), 0.0f);
        p.redo();
        EXPECT_EQ (value (p, "svf_drive_prepost"), 0.0f) << "the redo wrote the user's Post over the host's Pre";
        p.redo();
        EXPECT_EQ (value (p, "svf_ftype"), 1.0f);
        EXPECT_EQ (value (p, "svf_drive_prepost"), 0.0f);
    }
}

// Each effect type's remembered controls after undo and redo are what they were before and after the
// step, whichever way round the step changed the type and the controls.
TEST (QvParamBase, UndoAndRedoPutEveryTypesRememberedControlsBack)
{
    const auto records = [] (QvtarvexAudioProcessor& p, int type)
    {
        const auto& r = p.getFxSlotUnit (0)->getParamValues (type);
        return std::vector<float> { r.get (FxTypeParamValues::k1), r.get (FxTypeParamValues::k2), r.get (FxTypeParamValues::b1),
                                    r.get (FxTypeParamValues::mix) };
    };

    for (const bool typeFirst : { true, false })
    {
        SCOPED_TRACE (typeFirst ? "type, then controls" : "controls, then type");
        QvtarvexAudioProcessor p;

        for (const auto& [id, v] : std::initializer_list<std::pair<const char*, float>> {
                 { "fx1_typ", 0.0f }, { "fx1_k1", 0.9f }, { "fx1_k2", 0.1f }, { "fx1_b1", 1.0f }, { "fx1_mix", 0.8f } })
            set (p, id, v);

        ASSERT_TRUE (settled (p));
        const auto delayBefore = records (p, 0), pingPongBefore = records (p, 1);

        const auto setControls = [&] { set (p, "fx1_k1", 0.3f); set (p, "fx1_k2", 0.6f); set (p, "fx1_b1", 0.0f); };

        if (! typeFirst)
            setControls();

        set (p, "fx1_typ", 1.0f / 17.0f);

        if (typeFirst)
            setControls();

        ASSERT_TRUE (settled (p));
        const auto delayAfter = records (p, 0), pingPongAfter = records (p, 1);

        for (int round = 0; round < 2; ++round)
        {
            p.undo();
            EXPECT_EQ (records (p, 0), delayBefore);
            EXPECT_EQ (records (p, 1), pingPongBefore);
            EXPECT_NEAR (value (p, "fx1_k1"), 0.9f, 1e-6f);
            p.redo();
            EXPECT_EQ (records (p, 0), delayAfter);
            EXPECT_EQ (records (p, 1), pingPongAfter);
            EXPECT_NEAR (value (p, "fx1_k1"), 0.3f, 1e-6f);
        }
    }
}

// A state the host loads ends the history, on any thread; one the user loads (a preset, a paste) is a
// step of its own that undo takes back.
TEST (QvParamBase, AHostsLoadEndsTheHistoryAndTheUsersLoadIsAStep)
{
    QvtarvexAudioProcessor source;
    set (source, "filt_dw", 0.2f);
    juce::MemoryBlock chunk;
    source.getStateInformation (chunk);

    for (const bool onMessageThread : { true, false })
    {
        SCOPED_TRACE (onMessageThread ? "on the message thread" : "on a host thread");
        QvtarvexAudioProcessor p;
        ASSERT_TRUE (settled (p));
        set (p, "svf_ftype", 1.0f);
        ASSERT_TRUE (settled (p));
        ASSERT_TRUE (p.undoManager.canUndo());

        if (onMessageThread)
            p.setStateInformation (chunk.getData(), (int) chunk.getSize());
        else
            std::thread ([&] { p.setStateInformation (chunk.getData(), (int) chunk.getSize()); }).join();

        ASSERT_TRUE (settled (p));
        EXPECT_FALSE (p.undoManager.canUndo());
        EXPECT_NEAR (value (p, "filt_dw"), 0.2f, 1e-6f);
    }

    QvtarvexAudioProcessor p;
    ASSERT_TRUE (settled (p));
    p.setStateFromXmlString (source.getStateAsXmlString());
    ASSERT_TRUE (settled (p));
    ASSERT_TRUE (p.undoManager.canUndo());
    p.undo();
    EXPECT_NEAR (value (p, "filt_dw"), 1.0f, 1e-6f);
}
