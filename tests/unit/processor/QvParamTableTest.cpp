#include "processor/QvParamTable.h"
#include "shared_dsp/ValueCurves.h"
#include "support/ParameterRows.h"

#include <gtest/gtest.h>

TEST (QvParamTable, HasUniqueRowsAndTheDocumentedShapeCounts)
{
    QvParamTable t;
    ASSERT_EQ (t.paramIds.size(), 610);
    ASSERT_EQ (t.paramNames.size(), 610);

    juce::StringArray unique (t.paramIds);
    unique.removeDuplicates (false);
    EXPECT_EQ (unique.size(), 610);

    int stepped = 0;

    for (int i = 0; i < 610; ++i)
    {
        EXPECT_TRUE (t.paramIds[i].isNotEmpty()) << i;
        EXPECT_EQ (t.paramIds[i], t.paramIds[i].toLowerCase()) << i;
        EXPECT_EQ (t.getRange (i).start, 0.0f);
        EXPECT_EQ (t.getRange (i).skew, 1.0f);
        EXPECT_GE (t.getDefault (i), 0.0f);
        EXPECT_LE (t.getDefault (i), t.getRangeEnd (i)) << t.paramIds[i];

        if (t.isStepped (i))
        {
            ++stepped;
            EXPECT_GE (t.getRangeEnd (i), 1.0f);
            EXPECT_LE (t.getRangeEnd (i), 27.0f);
        }
        else
        {
            EXPECT_EQ (t.getRangeEnd (i), 1.0f) << t.paramIds[i];
        }
    }

    EXPECT_EQ (stepped, 305);
    EXPECT_EQ (t.notAutomatable.size(), 42);
    EXPECT_EQ (t.metaParams.size(), 6);
}

TEST (QvParamTable, EveryRowIsTheOneTheParameterListHolds)
{
    QvParamTable t;
    const auto& rows = qvtest::parameterRows();
    ASSERT_EQ (rows.size(), 610u);

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.index);
        const auto i = row.index;
        EXPECT_EQ (t.paramIds[i], row.id);
        EXPECT_EQ (t.paramNames[i], row.name);
        EXPECT_EQ (t.isStepped (i), row.stepped());
        EXPECT_EQ (t.getRangeEnd (i), row.stepped() ? (float) row.rangeEnd : 1.0f);
        EXPECT_EQ (t.getDefault (i), row.rawDefault);
        EXPECT_EQ (t.isAutomatable (i), row.automatable);
        EXPECT_EQ (t.isMeta (i), row.meta);
    }
}

TEST (QvParamTable, RowsSitAtTheirIndices)
{
    QvParamTable t;

    struct Row { int index; const char* id; const char* name; float end; float rawDefault; };
    const Row rows[] = {
        { 0, "filt_mode", "Filter Mode", 4, 0 },
        { 1, "filt_dw", "Filter DryWet", 1, 1 },
        { 19, "svf_offset_range", "SVF Offset Range", 2, 0 },
        { 41, "reso_lfo_syncrate", "RESO LFO SyncRate", 26, 12 },
        { 46, "reso_envf_gain", "RESO Envf Gain", 1, 0 },
        { 49, "xover_low_drive", "Xover Low Drive", 1, 0 },
        { 52, "xover_low_mix", "Xover Low Mix", 1, 1 },
        { 64, "xover_low_mute", "Xover Low Mute", 1, 0 },
        { 66, "xover_low_byp", "Xover Low Bypass", 1, 0 },
        { 85, "xover_high_drive", "Xover High Drive", 1, 0 },
        { 102, "xover_high_byp", "Xover High Bypass", 1, 0 },
        { 104, "dual_route_mixbal", "Dual F1/F2 Mix Bal", 1, 0.5f },
        { 106, "dual_f1_onoff", "Dual F1 OnOff", 1, 1 },
        { 111, "dual_f1_smth", "Dual F1 Cf Smth", 1, 0.5f },
        { 124, "dual_f2_onoff", "Dual F2 OnOff", 1, 0 },
        { 141, "dual_f2_level_mod2", "Dual F2 Lev Mod2", 1, 0.5f },
        { 142, "vowel_v1_onoff", "Frmnt1 OnOff", 1, 1 },
        { 146, "vowel_v1_vowel", "Formant1Vowel", 9, 0 },
        { 151, "vowel_v1_pan_mod2", "Formant1Pan Mod2", 1, 0.5f },
        { 155, "vowel_v2_onoff", "Frmnt2 OnOff", 1, 0 },
        { 180, "vowel_v3_lev_mod2", "Frmnt3 Lev Mod2", 1, 0.5f },
        { 182, "filt_amp_m1", "Filter AMP Mod1", 1, 0.5f },
        { 185, "filt_pan_m1", "Filter Pan Mod1", 1, 0.5f },
        { 194, "mod_modunit", "Mod Unit", 1, 0 },
        { 195, "m1_typ", "Mod1 Type", 4, 0 },
        { 201, "m1_slfo_wave", "Mod1 StepLFO Wave", 13, 13 },
        { 202, "m1_slfo_spd", "Mod1 StepLFO Spd", 24, 6 },
        { 206, "m1_slfo_w1", "Mod1 StepLFO Wave1", 12, 0 },
        { 221, "m1_slfo_w16", "Mod1 StepLFO Wave16", 12, 0 },
        { 238, "m1_slfo_lk1", "Mod1 StepLFO Lock1", 1, 0 },
        { 254, "m1_slfo_on1", "Mod1 StepLFO OnOff1", 1, 1 },
        { 270, "m1_slfo_m1_r1", "Mod1 StepLFO Mode1 Rate1", 25, 0 },
        { 301, "m1_slfo_m2_r16", "Mod1 StepLFO Mode2 Rate16", 1, 0.5f },
        { 302, "m1_sseq_wave", "Mod1 StepSEQ Wave", 13, 13 },
        { 303, "m1_sseq_dir", "Mod1 StepSEQ Dir", 5, 0 },
        { 307, "m1_sseq_w1", "Mod1 StepSeq Wave1", 12, 0 },
        { 339, "m1_sseq_lk1", "Mod1 StepSeq Lock1", 1, 0 },
        { 370, "m1_sseq_on16", "Mod1 StepSeq OnOff16", 1, 1 },
        { 376, "m1_envf_lev", "Mod1 EnvF Lev", 1, 1 },
        { 378, "m1_mpenv_srate", "Mod1 MPEnv SyncRate", 27, 12 },
        { 380, "m2_typ", "Mod2 Type", 4, 0 },
        { 564, "m2_mpenv_sync", "Mod2 MPEnv Sync", 1, 0 },
        { 565, "fx_unitsel", "FX Unit", 1, 0 },
        { 568, "fx1_typ", "FX1 Type", 17, 0 },
        { 574, "fx1_b1", "FX1 Button1", 1, 0 },
        { 588, "fx2_b4", "FX2 Button4", 1, 0 },
        { 593, "out_lim", "Output Limit", 1, 1 },
        { 602, "rndopt_f", "Rnd Opt FxType", 1, 0 },
        { 603, "m1_slfo_swg", "Mod1 StepLFO Swing", 1, 0 },
        { 609, "m2_lfo_mode", "Mod2 LFO Mode", 1, 0 },
    };

    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.id);
        EXPECT_EQ (t.paramIds[r.index], r.id);
        EXPECT_EQ (t.paramNames[r.index], r.name);
        EXPECT_EQ (t.getRangeEnd (r.index), r.end);
        EXPECT_EQ (t.getDefault (r.index), r.rawDefault);
    }

    // The effect buttons are continuous although the editor shows them as buttons.
    EXPECT_FALSE (t.isStepped (574));
    EXPECT_TRUE (t.isStepped (567));
}

TEST (QvParamTable, FlagsMarkLocksRandomizerAndSoloInterlock)
{
    QvParamTable t;

    for (int i = 0; i < 610; ++i)
    {
        const auto& id = t.paramIds[i];
        const bool expectNotAutomatable = id.startsWith ("m1_slfo_lk") || id.startsWith ("m2_slfo_lk")
                                       || id == "in_lock" || id == "out_lock"
                                       || id.startsWith ("rndrg_") || id.startsWith ("rndopt_");
        EXPECT_EQ (t.isAutomatable (i), ! expectNotAutomatable) << id;

        const bool expectMeta = id.startsWith ("xover_") && (id.endsWith ("_mute") || id.endsWith ("_solo"));
        EXPECT_EQ (t.isMeta (i), expectMeta) << id;
    }
}

TEST (ValueCurves, MapTheirEndsAndMidpoints)
{
    EXPECT_EQ (curveExp20 (0.0f), 0.0f);
    EXPECT_NEAR (curveExp20 (1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR (curveExp20 (0.5f), 0.18274f, 1e-4f);

    EXPECT_NEAR (curveLogRange (0.0f, 20.0f, 20000.0f), 20.0f, 1e-3f);
    EXPECT_NEAR (curveLogRange (1.0f, 20.0f, 20000.0f), 20000.0f, 0.1f);
    EXPECT_NEAR (curveLogRange (0.5f, 20.0f, 20000.0f), 632.46f, 0.05f);
    EXPECT_NEAR (curveLogRange (0.5f, 50.0f, 1300.0f), 254.95f, 0.05f);

    for (auto x : { 0.0f, 0.3f, 1.0f })
        EXPECT_NEAR (curveLogRange (x, 440.0f, 440.0f), 440.0f, 1e-3f);
}
