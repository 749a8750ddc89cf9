/*
 * Builds the fixed table of all 610 parameters: for each index, its ID, display name, raw range
 * and raw default, plus the indices hosts may not automate and the crossover mute and solo
 * switches. The constructor runs buildRows. That fills every list with placeholders, sets the two
 * index lists from hard-coded numbers, and then has one RowWriter append rows through the area
 * writers in a fixed order. A row's index is its position in that sequence. So the hard-coded
 * lists here, and fxTypeIndices in QvParamBase.h, hold only while that order stays as it is.
 */
#include "QvParamTable.h"

namespace
{
constexpr int continuous = 0;   // range 0..1, no steps; any other end N means 0..N in steps of 1

// Fills the table's rows strictly in call order: each add writes at the next free index, so a
// row's index is the number of add calls made before it.
class RowWriter
{
public:
    explicit RowWriter (QvParamTable& t) : table (t) {}

    void add (const juce::String& id, const juce::String& name, int rangeEnd, float rawDefault)
    {
        // More rows than numParams trips this assertion in debug builds; buildRows also checks the
        // exact count once all rows are written.
        jassert (next < QvParamTable::numParams);
        const auto index = (size_t) next++;
        table.paramIds.set ((int) index, id);
        table.paramNames.set ((int) index, name);
        // A step of 1 snaps values to whole numbers, so a normalised 0.5 on a 0..4 row lands on 2;
        // continuous rows keep any value in 0..1.
        table.ranges[index] = rangeEnd == continuous ? juce::NormalisableRange<float> (0.0f, 1.0f)
                                                     : juce::NormalisableRange<float> (0.0f, (float) rangeEnd, 1.0f);
        // The default is kept raw, in the row's own range: "m1_slfo_spd" with end 24 and default 6
        // sits at normalised 6 / 24 = 0.25.
        table.defaults[index] = rawDefault;
    }

    // A per-step family: the stem followed by the step number 1..16, in ID and name alike.
    void addSteps (const juce::String& idStem, const juce::String& nameStem, int rangeEnd, float rawDefault)
    {
        // Example: stems "m1_slfo_w" and "Mod1 StepLFO Wave" give "m1_slfo_w1".."m1_slfo_w16" and
        // "Mod1 StepLFO Wave1".."Mod1 StepLFO Wave16", with the number joined without a blank; all
        // sixteen share one range and default.
        for (int k = 1; k <= 16; ++k)
            add (idStem + juce::String (k), nameStem + juce::String (k), rangeEnd, rawDefault);
    }

    // The rows written so far, which is also the index the next add will use.
    int count() const { return next; }

private:
    QvParamTable& table;
    int next = 0;
};

// Writes indices 0..180: mode and mix, the SVF (2..19), the resonator (20..46), the crossover
// (47..102), the dual filter (103..141) and the formant voices (142..180).
void addFilterModeRows (RowWriter& w)
{
    w.add ("filt_mode", "Filter Mode", 4, 0);
    w.add ("filt_dw", "Filter DryWet", continuous, 1);

    w.add ("svf_mode", "SVF Mode", continuous, 0);
    w.add ("svf_mode_mod1", "SVF Mode Mod1", continuous, 0.5f);
    w.add ("svf_mode_mod2", "SVF Mode Mod2", continuous, 0.5f);
    w.add ("svf_drive", "SVF Drive", continuous, 0);
    w.add ("svf_drive_mod1", "SVF Drive Mod1", continuous, 0.5f);
    w.add ("svf_drive_mod2", "SVF Drive Mod2", continuous, 0.5f);
    w.add ("svf_drive_prepost", "SVF Drive Pre/Post", 1, 0);
    w.add ("svf_cf", "SVF Cutoff", continuous, 1);
    w.add ("svf_cf_mod1", "SVF Cutoff Mod1", continuous, 0.5f);
    w.add ("svf_cf_mod2", "SVF Cutoff Mod2", continuous, 0.5f);
    w.add ("svf_cf_smth", "SVF CF Smooth", continuous, 0.5f);
    w.add ("svf_reso", "SVF Reso", continuous, 0);
    w.add ("svf_reso_mod1", "SVF Reso Mod1", continuous, 0.5f);
    w.add ("svf_reso_mod2", "SVF Reso Mod2", continuous, 0.5f);
    w.add ("svf_offset", "SVF Offset", continuous, 0.5f);
    w.add ("svf_offset_mod1", "SVF Offset Mod1", continuous, 0.5f);
    w.add ("svf_offset_mod2", "SVF Offset Mod2", continuous, 0.5f);
    w.add ("svf_offset_range", "SVF Offset Range", 2, 0);

    w.add ("reso_mode", "RESO Mode", 2, 0);
    w.add ("reso_bp1", "RESO BP1", continuous, 0.5f);
    w.add ("reso_bp2", "RESO BP2", continuous, 0.5f);
    w.add ("reso_bp3", "RESO BP3", continuous, 0.5f);
    w.add ("reso_cfsmooth", "RESO CF Smooth", continuous, 0.5f);
    w.add ("reso_reso", "RESO Reso", continuous, 0);
    w.add ("reso_reso_mod1", "RESO Reso Mod1", continuous, 0.5f);
    w.add ("reso_reso_mod2", "RESO Reso Mod2", continuous, 0.5f);
    w.add ("reso_sprd", "RESO Spread", continuous, 0);
    w.add ("reso_sprd_mod1", "RESO Sprd Mod1", continuous, 0.5f);
    w.add ("reso_sprd_mod2", "RESO Sprd Mod2", continuous, 0.5f);
    w.add ("reso_lfo_dep", "RESO LFO Dep", continuous, 0);
    w.add ("reso_lfodep_mod1", "RESO LfoDep Mod1", continuous, 0.5f);
    w.add ("reso_lfodep_mod2", "RESO LfoDep Mod2", continuous, 0.5f);
    w.add ("reso_envf_dep", "RESO Envf Dep", continuous, 0.5f);
    w.add ("reso_envfdep_mod1", "RESO EnvfDep Mod1", continuous, 0.5f);
    w.add ("reso_envfdep_mod2", "RESO EnvfDep Mod2", continuous, 0.5f);
    w.add ("reso_drive_onoff", "RESO Drive On/Off", 1, 0);
    w.add ("reso_drive_drive", "RESO Drive", continuous, 0);
    w.add ("reso_lfo_wave", "RESO LFO Wave", 7, 0);
    w.add ("reso_lfo_rate", "RESO LFO Rate", continuous, 0.5f);
    w.add ("reso_lfo_syncrate", "RESO LFO SyncRate", 26, 12);
    w.add ("reso_lfo_sync", "RESO LFO Sync On/Off", 1, 0);
    w.add ("reso_lfo_phase", "RESO LFO Phase", continuous, 0);
    w.add ("reso_envf_atk", "RESO Envf Atk", continuous, 0.5f);
    w.add ("reso_envf_rel", "RESO Envf Rel", continuous, 0.5f);
    w.add ("reso_envf_gain", "RESO Envf Gain", continuous, 0);

    w.add ("xover_xfreq_lowmid", "Xover XFreq Low/Mid", continuous, 0.5f);
    w.add ("xover_xfreq_midhigh", "Xover XFreq Mid/High", continuous, 0.5f);

    const char* bandIds[] = { "low", "mid", "high" };
    const char* bandNames[] = { "Low", "Mid", "High" };

    // Each band writes 18 rows: five controls, each with its mod1 and mod2 rows (15), then mute,
    // solo and bypass. Low starts at 49, so its mute and solo land at 64 and 65, mid's at 82 and
    // 83 and high's at 100 and 101, the numbers buildRows lists as metaParams.
    for (int b = 0; b < 3; ++b)
    {
        const auto id = juce::String ("xover_") + bandIds[b];
        const auto name = juce::String ("Xover ") + bandNames[b];

        struct Control { const char* id; const char* name; float rawDefault; };

        for (auto c : { Control { "drive", "Drive", 0.0f }, Control { "mix", "Mix", 1.0f }, Control { "level", "Level", 0.5f },
                        Control { "width", "Width", 0.5f }, Control { "pan", "Pan", 0.5f } })
        {
            // Example: band 1 with "level" gives "xover_mid_level", named "Xover Mid Level",
            // default 0.5; the two mod rows default to 0.5 whatever the control's own default.
            w.add (id + "_" + c.id, name + " " + c.name, continuous, c.rawDefault);
            w.add (id + "_" + c.id + "_mod1", name + " " + c.name + " Mod1", continuous, 0.5f);
            w.add (id + "_" + c.id + "_mod2", name + " " + c.name + " Mod2", continuous, 0.5f);
        }

        w.add (id + "_mute", name + " Mute", 1, 0);
        w.add (id + "_solo", name + " Solo", 1, 0);
        w.add (id + "_byp", name + " Bypass", 1, 0);
    }

    w.add ("dual_route", "Dual Routing", 1, 0);
    w.add ("dual_route_mixbal", "Dual F1/F2 Mix Bal", continuous, 0.5f);
    w.add ("dual_offset_range", "Dual Offset Range", 2, 0);

    for (int f = 1; f <= 2; ++f)
    {
        const auto id = "dual_f" + juce::String (f);
        const auto name = "Dual F" + juce::String (f);
        // Only filter 1 defaults to on. Each filter writes 18 rows: F1 at 106..123, F2 at
        // 124..141.
        w.add (id + "_onoff", name + " OnOff", 1, f == 1 ? 1.0f : 0.0f);
        w.add (id + "_slope", name + " Slope", 1, 0);
        w.add (id + "_type", name + " Type", 1, 0);
        w.add (id + "_reso", name + " Reso", continuous, 0);
        w.add (id + "_drive", name + " Drive", continuous, 0);
        w.add (id + "_smth", name + " Cf Smth", continuous, 0.5f);
        w.add (id + "_cf", name + " CF", continuous, 1);
        w.add (id + "_cf_mod1", name + " CF Mod1", continuous, 0.5f);
        w.add (id + "_cf_mod2", name + " CF Mod2", continuous, 0.5f);
        w.add (id + "_offset", name + " Ofst", continuous, 0.5f);
        w.add (id + "_offset_mod1", name + " Ofst Mod1", continuous, 0.5f);
        w.add (id + "_offset_mod2", name + " Ofst Mod2", continuous, 0.5f);
        w.add (id + "_pan", name + " Pan", continuous, 0.5f);
        w.add (id + "_pan_mod1", name + " Pan Mod1", continuous, 0.5f);
        w.add (id + "_pan_mod2", name + " Pan Mod2", continuous, 0.5f);
        w.add (id + "_level", name + " Lev", continuous, 0.5f);
        w.add (id + "_level_mod1", name + " Lev Mod1", continuous, 0.5f);
        w.add (id + "_level_mod2", name + " Lev Mod2", continuous, 0.5f);
    }

    for (int v = 1; v <= 3; ++v)
    {
        const auto id = "vowel_v" + juce::String (v);
        const auto name = "Frmnt" + juce::String (v);
        // Two names per voice are written without blanks; hosts and stored automation show them so.
        const auto joinedName = "Formant" + juce::String (v);
        // Only voice 1 defaults to on. Each voice takes 13 rows: 142..154, 155..167 and 168..180.
        w.add (id + "_onoff", name + " OnOff", 1, v == 1 ? 1.0f : 0.0f);
        w.add (id + "_reso", name + " Reso", continuous, 0.5f);
        w.add (id + "_char", name + " Char", 2, 0);
        w.add (id + "_smth", name + " Smth", continuous, 0.5f);
        w.add (id + "_vowel", joinedName + "Vowel", 9, 0);
        w.add (id + "_vowel_mod1", name + " Vowel Mod1", continuous, 0.5f);
        w.add (id + "_vowel_mod2", name + " Vowel Mod2", continuous, 0.5f);
        w.add (id + "_pan", name + " Pan", continuous, 0.5f);
        w.add (id + "_pan_mod1", name + " Pan Mod1", continuous, 0.5f);
        w.add (id + "_pan_mod2", joinedName + "Pan Mod2", continuous, 0.5f);
        w.add (id + "_lev", name + " Lev", continuous, 0.5f);
        w.add (id + "_lev_mod1", name + " Lev Mod1", continuous, 0.5f);
        w.add (id + "_lev_mod2", name + " Lev Mod2", continuous, 0.5f);
    }
}

// Writes indices 181..194.
void addAmpEqRows (RowWriter& w)
{
    w.add ("filt_amp", "Filter Amp", continuous, 1);
    w.add ("filt_amp_m1", "Filter AMP Mod1", continuous, 0.5f);
    w.add ("filt_amp_m2", "Filter AMP Mod2", continuous, 0.5f);
    w.add ("filt_pan", "Filter Pan", continuous, 0.5f);
    w.add ("filt_pan_m1", "Filter Pan Mod1", continuous, 0.5f);
    w.add ("filt_pan_m2", "Filter Pan Mod2", continuous, 0.5f);
    w.add ("eq_on", "EQ ON/OFF", 1, 0);
    w.add ("eq_low_g", "EQ Low Gain", continuous, 0.5f);
    w.add ("eq_low_f", "EQ Low Freq", continuous, 0.5f);
    w.add ("eq_mid_g", "EQ Mid Gain", continuous, 0.5f);
    w.add ("eq_mid_f", "EQ Mid Freq", continuous, 0.5f);
    w.add ("eq_hi_g", "EQ High Gain", continuous, 0.5f);
    w.add ("eq_hi_f", "EQ High Freq", continuous, 0.5f);
    w.add ("mod_modunit", "Mod Unit", 1, 0);
}

// One slot writes 185 rows: 11 slot rows, six 16-step families, 5 sequencer rows, four more
// families and 9 envelope rows. Slot 1 fills 195..379 and slot 2 fills 380..564, so a slot 2 row's
// index is its slot 1 index plus 185.
void addModSlotRows (RowWriter& w, int slot)
{
    const auto id = "m" + juce::String (slot) + "_";
    const auto name = "Mod" + juce::String (slot) + " ";

    w.add (id + "typ", name + "Type", 4, 0);
    w.add (id + "smth", name + "Smooth", continuous, 0);
    w.add (id + "lfo_wave", name + "LFO Wave", 7, 0);
    w.add (id + "lfo_rate", name + "LFO Rate", continuous, 0.5f);
    w.add (id + "lfo_sync", name + "LFO Sync", 1, 0);
    w.add (id + "lfo_ph", name + "LFO Phase", continuous, 0);

    // The default 13 is the top of the 0..13 range.
    w.add (id + "slfo_wave", name + "StepLFO Wave", 13, 13);
    w.add (id + "slfo_spd", name + "StepLFO Spd", 24, 6);
    // Start and size both span 0..15, sixteen values, as many as the steps addSteps makes; they
    // default to 0 and 15.
    w.add (id + "slfo_start", name + "StepLFO Start", 15, 0);
    w.add (id + "slfo_size", name + "StepLFO Size", 15, 15);
    w.add (id + "slfo_stepratemode", name + "StepLFO StepRate Mode", 1, 0);
    w.addSteps (id + "slfo_w", name + "StepLFO Wave", 12, 0);
    w.addSteps (id + "slfo_vl", name + "StepLFO Val", continuous, 0);
    // In slot 1 this family lands at 238..253 and in slot 2 at 423..438, the ranges buildRows
    // marks not automatable.
    w.addSteps (id + "slfo_lk", name + "StepLFO Lock", 1, 0);
    w.addSteps (id + "slfo_on", name + "StepLFO OnOff", 1, 1);
    w.addSteps (id + "slfo_m1_r", name + "StepLFO Mode1 Rate", 25, 0);
    w.addSteps (id + "slfo_m2_r", name + "StepLFO Mode2 Rate", continuous, 0.5f);

    // Slot-level step-sequencer rows say "StepSEQ", the per-step families "StepSeq".
    w.add (id + "sseq_wave", name + "StepSEQ Wave", 13, 13);
    w.add (id + "sseq_dir", name + "StepSEQ Dir", 5, 0);
    w.add (id + "sseq_spd", name + "StepSEQ Spd", 24, 6);
    w.add (id + "sseq_start", name + "StepSEQ Start", 15, 0);
    w.add (id + "sseq_size", name + "StepSEQ Size", 15, 15);
    w.addSteps (id + "sseq_w", name + "StepSeq Wave", 12, 0);
    w.addSteps (id + "sseq_vl", name + "StepSeq Val", continuous, 0);
    w.addSteps (id + "sseq_lk", name + "StepSeq Lock", 1, 0);
    w.addSteps (id + "sseq_on", name + "StepSeq OnOff", 1, 1);

    w.add (id + "envf_hp", name + "EnvF HP", continuous, 0);
    w.add (id + "envf_lp", name + "EnvF LP", continuous, 1);
    w.add (id + "envf_atk", name + "EnvF Atk", continuous, 0.5f);
    w.add (id + "envf_rel", name + "EnvF Rel", continuous, 0.5f);
    w.add (id + "envf_gn", name + "EnvF Gain", continuous, 0.5f);
    w.add (id + "envf_lev", name + "EnvF Lev", continuous, 1);
    w.add (id + "mpenv_frate", name + "MPEnv Rate", continuous, 0.5f);
    w.add (id + "mpenv_srate", name + "MPEnv SyncRate", 27, 12);
    w.add (id + "mpenv_sync", name + "MPEnv Sync", 1, 0);
}

// Writes indices 565..609: unit and routing, eleven rows per effect slot, input and output, the
// randomizer rows, then the seven appended rows at 603..609.
void addFxAndOutputRows (RowWriter& w)
{
    w.add ("fx_unitsel", "FX Unit", 1, 0);
    w.add ("fx_rout", "FX Routing", 1, 0);

    for (int n = 1; n <= 2; ++n)
    {
        const auto id = "fx" + juce::String (n) + "_";
        const auto name = "FX" + juce::String (n) + " ";
        w.add (id + "on", name + "OnOff", 1, 0);
        // The type rows land at 568 and 579, the numbers in the header's fxTypeIndices; an end of
        // 17 gives eighteen choices, 0..17.
        w.add (id + "typ", name + "Type", 17, 0);
        w.add (id + "mix", name + "Mix", continuous, 0.5f);

        for (int j = 1; j <= 4; ++j)
            w.add (id + "k" + juce::String (j), name + "Knob" + juce::String (j), continuous, 0.5f);

        // The buttons are continuous on purpose: stored automation may hold any value in 0..1.
        for (int j = 1; j <= 4; ++j)
            w.add (id + "b" + juce::String (j), name + "Button" + juce::String (j), continuous, 0);
    }

    // in_lock lands at 589 and out_lock at 591; the six random ranges and two options that follow
    // fill 595..602, and all of these are listed as not automatable.
    w.add ("in_lock", "Input Lock", 1, 0);
    w.add ("in_lev", "Input Lev", continuous, 0.5f);
    w.add ("out_lock", "Output Lock", 1, 0);
    w.add ("out_lev", "Output Lev", continuous, 0.5f);
    w.add ("out_lim", "Output Limit", 1, 1);
    w.add ("out_byp", "Output Bypass", 1, 0);
    // Each random range defaults to 1, the same value the header gives randomRange before the
    // listener reports anything.
    w.add ("rndrg_f", "Rnd Range Filter", continuous, 1);
    w.add ("rndrg_a", "Rnd Range Amp", continuous, 1);
    w.add ("rndrg_m1", "Rnd Range Mod1", continuous, 1);
    w.add ("rndrg_m2", "Rnd Range Mod2", continuous, 1);
    w.add ("rndrg_f1", "Rnd Range FX1", continuous, 1);
    w.add ("rndrg_f2", "Rnd Range FX2", continuous, 1);
    w.add ("rndopt_m", "Rnd Opt ModKnobs", 1, 0);
    w.add ("rndopt_f", "Rnd Opt FxType", 1, 0);

    // Rows appended after the first release; their place at the end keeps older automation indices.
    w.add ("m1_slfo_swg", "Mod1 StepLFO Swing", continuous, 0);
    w.add ("m1_sseq_swg", "Mod1 StepSEQ Swing", continuous, 0);
    w.add ("m2_slfo_swg", "Mod2 StepLFO Swing", continuous, 0);
    w.add ("m2_sseq_swg", "Mod2 StepSEQ Swing", continuous, 0);
    w.add ("svf_ftype", "SVF Filter Type", 1, 0);
    w.add ("m1_lfo_mode", "Mod1 LFO Mode", 1, 0);
    w.add ("m2_lfo_mode", "Mod2 LFO Mode", 1, 0);
}
} // namespace

// The table is complete once construction ends.
QvParamTable::QvParamTable()
{
    buildRows();
}

void QvParamTable::buildRows()
{
    // Every list starts from numParams placeholder entries. ranges and defaults are written with
    // [], which needs the vectors already sized, and each row then replaces its placeholder by
    // index.
    paramIds.clear();
    paramNames.clear();

    for (int i = 0; i < numParams; ++i)
    {
        paramIds.add ({});
        paramNames.add ({});
    }

    ranges.assign ((size_t) numParams, juce::NormalisableRange<float> (0.0f, 1.0f));
    defaults.assign ((size_t) numParams, 0.0f);

    // These are fixed numbers, not looked up by ID, so they are right only while the rows below
    // keep their order. Example: slot 2's lock family starts at slot 1's 238 plus 185, which is
    // 423.
    notAutomatable.clear();
    for (int i = 238; i <= 253; ++i) notAutomatable.add (i);   // m1_slfo_lk1..16
    for (int i = 423; i <= 438; ++i) notAutomatable.add (i);   // m2_slfo_lk1..16
    notAutomatable.add (589);                                   // in_lock
    notAutomatable.add (591);                                   // out_lock
    for (int i = 595; i <= 602; ++i) notAutomatable.add (i);   // randomizer ranges and options

    // The crossover mutes and solos set one another through the solo interlock.
    metaParams = { 64, 65, 82, 83, 100, 101 };

    // The five writers must run in this order: every hard-coded index above and in the header
    // assumes it.
    RowWriter w (*this);
    addFilterModeRows (w);
    addAmpEqRows (w);
    addModSlotRows (w, 1);
    addModSlotRows (w, 2);
    addFxAndOutputRows (w);
    // The parts add up to 181 + 14 + 185 + 185 + 45 = 610 rows; any other count trips this in
    // debug builds.
    jassert (w.count() == numParams);
}
