// The cost of one effect slot running each effect type, in nanoseconds per stereo sample, and of a
// transport start (the slot forgetting its delay memory) at the highest rate.
#include "effects/QvFxLib_FxSlotUnit.h"
#include "processor/QvParamTable.h"

#include <benchmark/benchmark.h>

namespace
{
std::unique_ptr<QvFxLib_FxSlotUnit> makeSlot (double rate, int blockSize, int type)
{
    auto slot = std::make_unique<QvFxLib_FxSlotUnit> (0);
    const QvParamTable table;

    for (auto& id : slot->getParameterIds())
        slot->parameterChanged (id, table.getDefault (table.paramIds.indexOf (id)));

    // Every type at its knobs' middle, with the feedback and width the types offer switched in.
    slot->parameterChanged ("fx1_typ", (float) type);
    slot->parameterChanged ("fx1_on", 1.0f);
    slot->parameterChanged ("fx1_b2", 1.0f);
    slot->prepare ({ rate, (juce::uint32) blockSize, 2 });
    return slot;
}

juce::AudioBuffer<float> noiseBlock (int blockSize)
{
    juce::AudioBuffer<float> source (2, blockSize);
    juce::Random random (7);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            source.setSample (ch, i, random.nextFloat() - 0.5f);

    return source;
}

void effectType (benchmark::State& state)
{
    const auto type = (int) state.range (0);
    const auto blockSize = (int) state.range (1);
    const auto rate = (double) state.range (2);
    state.SetLabel (fxTypeRows[(size_t) type].typeName);

    auto slot = makeSlot (rate, blockSize, type);
    const auto source = noiseBlock (blockSize);
    juce::AudioBuffer<float> audio (2, blockSize);
    juce::dsp::AudioBlock<float> block (audio);
    const juce::dsp::ProcessContextReplacing<float> context (block);
    const juce::ScopedNoDenormals noDenormals;

    // Past the type fade and the ramps after prepare.
    for (int i = 0; i < 300; ++i)
    {
        audio.makeCopyOf (source, true);
        slot->process (context);
    }

    // Each block starts from fresh noise (the copy is part of the figure, about two floats per sample).
    for (auto _ : state)
    {
        audio.makeCopyOf (source, true);
        slot->process (context);
        benchmark::DoNotOptimize (audio.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    state.counters["per_stereo_sample"] = benchmark::Counter ((double) state.iterations() * blockSize,
                                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A block of a running delay at 192 kHz in which the host transport starts: the slot forgets its
// 3-second lines without touching them.
void transportStart (benchmark::State& state)
{
    constexpr int blockSize = 64;
    auto slot = makeSlot (192000.0, blockSize, 2);
    const auto source = noiseBlock (blockSize);
    juce::AudioBuffer<float> audio (2, blockSize);
    juce::dsp::AudioBlock<float> block (audio);
    const juce::dsp::ProcessContextReplacing<float> context (block);
    const juce::ScopedNoDenormals noDenormals;

    for (auto _ : state)
    {
        audio.makeCopyOf (source, true);
        slot->clearDelayBuffers();
        slot->process (context);
        benchmark::DoNotOptimize (audio.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    state.counters["per_block"] = benchmark::Counter ((double) state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK (effectType)
    ->ArgNames ({ "type", "block", "rate" })
    ->ArgsProduct ({ benchmark::CreateDenseRange (0, numFxTypes - 1, 1), { 64, 512 }, { 44100 } });

BENCHMARK (transportStart);
