// The cost of each filter mode alone, in nanoseconds per stereo sample, in settings that keep its
// per-sample paths busy: cutoffs, centres, pans and levels following a modulation source per sample.
#include "filters/QvTarvex_FilterModeEngine_Dual.h"
#include "filters/QvTarvex_FilterModeEngine_Reso.h"
#include "filters/QvTarvex_FilterModeEngine_SVF.h"
#include "filters/QvTarvex_FilterModeEngine_Vowel.h"
#include "filters/QvTarvex_FilterModeEngine_Xover.h"
#include "processor/QvParamTable.h"

#include <benchmark/benchmark.h>

namespace
{
// Chooses a mode and the settings to run it with: the prefix picks the mode class and the table
// rows whose defaults are applied, and the listed values are applied after those defaults, so they
// override them.
struct Setting
{
    const char* prefix;
    std::vector<std::pair<const char*, float>> values;
};

// Indexed by the benchmark's "setting" argument.
const Setting settings[] = {
    { "svf_", { { "svf_cf", 0.5f }, { "svf_reso", 0.5f }, { "svf_cf_mod1", 0.75f } } },
    { "svf_", { { "svf_ftype", 1.0f }, { "svf_cf", 0.5f }, { "svf_reso", 0.5f }, { "svf_cf_mod1", 0.75f } } },
    { "dual_", { { "dual_f1_cf", 0.5f }, { "dual_f1_reso", 0.5f }, { "dual_f1_cf_mod1", 0.75f } } },
    { "dual_", { { "dual_f1_cf", 0.5f }, { "dual_f1_reso", 0.5f }, { "dual_f1_cf_mod1", 0.75f }, { "dual_f2_onoff", 1.0f },
                 { "dual_f2_slope", 1.0f }, { "dual_f2_cf_mod1", 0.25f }, { "dual_f2_pan_mod1", 0.75f } } },
    { "dual_", { { "dual_route", 1.0f }, { "dual_f1_cf", 0.5f }, { "dual_f1_reso", 0.5f }, { "dual_f1_cf_mod1", 0.75f },
                 { "dual_f2_onoff", 1.0f }, { "dual_f2_type", 1.0f }, { "dual_f2_level_mod1", 0.75f } } },
    { "reso_", { { "reso_mode", 1.0f }, { "reso_reso", 0.6f }, { "reso_sprd", 0.5f }, { "reso_lfo_dep", 0.5f },
                 { "reso_envf_dep", 0.8f }, { "reso_drive_onoff", 1.0f }, { "reso_drive_drive", 0.3f },
                 { "reso_lfo_rate", 0.6f }, { "reso_sprd_mod1", 0.75f } } },
    { "xover_", { { "xover_low_drive", 0.3f }, { "xover_mid_drive", 0.5f }, { "xover_high_mix", 0.5f },
                  { "xover_low_width_mod1", 0.75f }, { "xover_mid_pan_mod1", 0.75f }, { "xover_high_level_mod1", 0.75f } } },
    { "vowel_", { { "vowel_v2_onoff", 1.0f }, { "vowel_v3_onoff", 1.0f }, { "vowel_v1_vowel_mod1", 0.75f },
                  { "vowel_v2_vowel", 4.0f }, { "vowel_v2_pan_mod1", 0.25f }, { "vowel_v3_char", 2.0f },
                  { "vowel_v3_lev_mod1", 0.75f } } },
};

// Labels for the settings table, indexed by the same argument, so they must keep the same order
// and count (eight).
const char* const settingNames[] = { "SVF Type1", "SVF Type2", "Dual F1", "Dual serial F1+F2", "Dual parallel F1+F2",
                                     "Reso, LFO2 routing, envelope, drive", "Xover, modulated bands",
                                     "Vowel, three voices" };

// The prefix is compared exactly, and any prefix that matches none of the four checks builds the
// Vowel mode.
std::unique_ptr<QvTarvex_FilterMode_Base> makeMode (const juce::String& prefix)
{
    if (prefix == "svf_")
        return std::make_unique<QvTarvex_FilterModeEngine_SVF>();

    if (prefix == "reso_")
        return std::make_unique<QvTarvex_FilterModeEngine_Reso>();

    if (prefix == "xover_")
        return std::make_unique<QvTarvex_FilterModeEngine_Xover>();

    if (prefix == "dual_")
        return std::make_unique<QvTarvex_FilterModeEngine_Dual>();

    return std::make_unique<QvTarvex_FilterModeEngine_Vowel>();
}

void filterMode (benchmark::State& state)
{
    const auto rate = (double) state.range (0);
    // The registration below passes settings 0 to 7, one for each row of the table.
    const auto& setting = settings[state.range (1)];
    constexpr int blockSize = 512;
    state.SetLabel (settingNames[state.range (1)]);

    juce::ScopedJuceInitialiser_GUI juce;
    const auto mode = makeMode (setting.prefix);

    const QvParamTable table;

    // Each row with the setting's prefix is first set to its table default, so each run starts
    // from the same base state before the setting's own values are applied.
    for (int i = 0; i < QvParamTable::numParams; ++i)
        if (table.paramIds[i].startsWith (setting.prefix))
            mode->parameterChanged (table.paramIds[i], table.getDefault (i));

    for (auto& [id, value] : setting.values)
        mode->parameterChanged (id, value);

    juce::AudioBuffer<float> targets (10, blockSize), modSource (2, blockSize);
    mode->setModulationBuffers (targets.getArrayOfWritePointers(), blockSize, 10);
    mode->prepare ({ rate, (juce::uint32) blockSize, 2 });

    juce::AudioBuffer<float> source (2, blockSize), audio (2, blockSize);
    juce::Random random (7);

    for (int i = 0; i < blockSize; ++i)
    {
        for (int ch = 0; ch < 2; ++ch)
            source.setSample (ch, i, random.nextFloat() - 0.5f);

        // The modulation source is a slow sine between 0 and 1 that changes on every sample; the
        // phase is 0.01 radians per sample, so 512 samples cover about 5.1 radians, a little under
        // one cycle. Channel 1 is held at zero.
        modSource.setSample (0, i, 0.5f + 0.5f * std::sin (0.01f * (float) i));
        modSource.setSample (1, i, 0.0f);
    }

    juce::dsp::AudioBlock<float> block (audio);
    const juce::dsp::ProcessContextReplacing<float> context (block);
    const juce::ScopedNoDenormals noDenormals;

    // Each block starts from fresh noise (the copy is part of the figure, about two floats per sample).
    for (auto _ : state)
    {
        audio.makeCopyOf (source, true);
        // The same modulation source is passed in every block, so the per-sample modulated paths
        // repeat the same sweep in each block.
        mode->process (context, modSource, 0.0f, false, blockSize);
        benchmark::DoNotOptimize (audio.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    // With kIsRate and kInvert the counter is seconds per stereo sample; for example, 1000
    // iterations of 512 samples in 0.05 s give 0.05 / 512000, about 98 ns.
    state.counters["per_stereo_sample"] = benchmark::Counter ((double) state.iterations() * blockSize,
                                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

// Two rates times eight settings give sixteen runs.
BENCHMARK (filterMode)
    ->ArgNames ({ "rate", "setting" })
    ->ArgsProduct ({ { 44100, 96000 }, { 0, 1, 2, 3, 4, 5, 6, 7 } });
