// The cost of the state-variable and dual filter modes alone, in nanoseconds per stereo sample, with
// their cutoffs following a modulation source per sample.
#include "filters/QvTarvex_FilterModeEngine_Dual.h"
#include "filters/QvTarvex_FilterModeEngine_SVF.h"
#include "processor/QvParamTable.h"

#include <benchmark/benchmark.h>

namespace
{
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
};

const char* const settingNames[] = { "SVF Type1", "SVF Type2", "Dual F1", "Dual serial F1+F2", "Dual parallel F1+F2" };

void filterMode (benchmark::State& state)
{
    const auto rate = (double) state.range (0);
    const auto& setting = settings[state.range (1)];
    constexpr int blockSize = 512;
    state.SetLabel (settingNames[state.range (1)]);

    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<QvTarvex_FilterMode_Base> mode;

    if (juce::String (setting.prefix) == "svf_")
        mode = std::make_unique<QvTarvex_FilterModeEngine_SVF>();
    else
        mode = std::make_unique<QvTarvex_FilterModeEngine_Dual>();

    const QvParamTable table;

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
        mode->process (context, modSource, 0.0f, false, blockSize);
        benchmark::DoNotOptimize (audio.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    state.counters["per_stereo_sample"] = benchmark::Counter ((double) state.iterations() * blockSize,
                                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK (filterMode)
    ->ArgNames ({ "rate", "setting" })
    ->ArgsProduct ({ { 44100, 96000 }, { 0, 1, 2, 3, 4 } });
