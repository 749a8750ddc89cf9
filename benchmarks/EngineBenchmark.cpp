// The cost of one block of the engine's whole chain, in nanoseconds per stereo sample.
#include "engine/QvTarvex_MainEngine.h"
#include "processor/QvParamTable.h"

#include <benchmark/benchmark.h>

namespace
{
enum class Settings { defaults, everyStageRunning };

std::unique_ptr<QvTarvex_MainEngine> makeEngine (double rate, int blockSize, Settings settings)
{
    auto engine = std::make_unique<QvTarvex_MainEngine>();
    const QvParamTable table;

    for (int i = 0; i < QvParamTable::numParams; ++i)
        engine->parameterChanged (table.paramIds[i], table.getDefault (i));

    if (settings == Settings::everyStageRunning)
    {
        // Dry path, equaliser, limiter and a running bypass crossfade on top of the defaults.
        engine->parameterChanged ("filt_dw", 0.5f);
        engine->parameterChanged ("eq_on", 1.0f);
        engine->parameterChanged ("out_lim", 1.0f);
        engine->parameterChanged ("out_byp", 0.5f);
        engine->parameterChanged ("filt_amp_m1", 0.75f);
        engine->parameterChanged ("filt_pan_m2", 0.25f);
    }

    engine->prepare ({ rate, (juce::uint32) blockSize, 2 });
    return engine;
}

void wholeChain (benchmark::State& state)
{
    const auto rate = (double) state.range (0);
    const auto blockSize = (int) state.range (1);
    const auto settings = state.range (2) == 0 ? Settings::defaults : Settings::everyStageRunning;

    auto engine = makeEngine (rate, blockSize, settings);

    juce::AudioBuffer<float> source (2, blockSize), audio (2, blockSize), capture (4, blockSize);
    juce::Random random (7);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            source.setSample (ch, i, random.nextFloat() - 0.5f);

    juce::dsp::AudioBlock<float> block (audio);
    const juce::dsp::ProcessContextReplacing<float> context (block);
    const juce::ScopedNoDenormals noDenormals;

    // Each block starts from fresh noise (the copy is part of the figure, about two floats per sample).
    for (auto _ : state)
    {
        audio.makeCopyOf (source, true);
        engine->process (context, capture);
        benchmark::DoNotOptimize (audio.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    state.counters["per_stereo_sample"] = benchmark::Counter ((double) state.iterations() * blockSize,
                                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK (wholeChain)
    ->ArgNames ({ "rate", "block", "allStages" })
    ->ArgsProduct ({ { 44100, 96000 }, { 64, 512 }, { 0, 1 } });


