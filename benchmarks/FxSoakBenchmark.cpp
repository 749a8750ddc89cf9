// A soak of random type and control changes in both effect slots. It runs for as long as the
// benchmark's minimum time; the ten-minute soak is
//   qv_benchmarks --benchmark_filter=fxSoak --benchmark_min_time=600
// It fails (skips with an error) at the first non-finite or runaway output sample.
#include "effects/FxTypeInfoTable.h"
#include "effects/QvFxLib_FxSlotUnit.h"
#include "processor/QvParamTable.h"

#include <benchmark/benchmark.h>

namespace
{
class StoppedPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        return info;
    }

    double bpm = 120.0;
};

// A slot as the engine leaves it after construction (every control announced at its default), running
// the type with that type's remembered knob defaults.
std::unique_ptr<QvFxLib_FxSlotUnit> makeSlot (int slotIndex, int type, double rate, int blockSize, juce::AudioPlayHead& head)
{
    auto slot = std::make_unique<QvFxLib_FxSlotUnit> (slotIndex);
    const QvParamTable table;

    for (auto& id : slot->getParameterIds())
        slot->parameterChanged (id, table.getDefault (table.paramIds.indexOf (id)));

    const auto& row = fxTypeRows[(size_t) type];
    slot->setParameter (QvFxLib_FxSlotUnit::on, 1.0f);
    slot->setParameter (QvFxLib_FxSlotUnit::type, (float) type);
    slot->setParameter (QvFxLib_FxSlotUnit::mix, row.defaultMix);

    for (int k = 0; k < numFxKnobs; ++k)
        slot->setParameter (QvFxLib_FxSlotUnit::k1 + k, row.defaultKnobs[(size_t) k]);

    slot->setPlayHead (&head);
    slot->prepare ({ rate, (juce::uint32) blockSize, 2 });
    return slot;
}

// Both slots in series on loud noise; every block moves a few controls at random, now and then a slot
// changes type, switches off or on, or the transport starts, and every few thousand blocks the host
// prepares both slots again at another of the four rates.
void fxSoak (benchmark::State& state)
{
    static int run = 0;
    const double rates[] { 22050.0, 44100.0, 96000.0, 192000.0 };
    auto rate = rates[run++ % 4];
    const int blockSize = 512;

    StoppedPlayHead head;
    std::array<std::unique_ptr<QvFxLib_FxSlotUnit>, 2> slots { makeSlot (0, 11, rate, blockSize, head), makeSlot (1, 3, rate, blockSize, head) };
    juce::Random random (14 + run);
    juce::AudioBuffer<float> audio (2, blockSize);
    const juce::ScopedNoDenormals noDenormals;
    double seconds = 0.0;

    for (auto _ : state)
    {
        const auto n = 1 + random.nextInt (blockSize);
        juce::dsp::AudioBlock<float> block (audio.getArrayOfWritePointers(), 2, (size_t) n);

        for (auto& slot : slots)
        {
            for (int k = random.nextInt (4); --k >= 0;)
                slot->setParameter (QvFxLib_FxSlotUnit::mix + random.nextInt (9), random.nextFloat());

            if (random.nextInt (200) == 0)
                slot->setParameter (QvFxLib_FxSlotUnit::type, (float) random.nextInt (numFxTypes));

            if (random.nextInt (2000) == 0)
                slot->setParameter (QvFxLib_FxSlotUnit::on, random.nextBool() ? 1.0f : 0.0f);

            if (random.nextInt (3000) == 0)
                slot->clearDelayBuffers();
        }

        if (random.nextInt (1000) == 0)
            head.bpm = 40.0 + 200.0 * random.nextDouble();

        if (random.nextInt (5000) == 0)
        {
            rate = rates[random.nextInt (4)];

            for (auto& slot : slots)
                slot->prepare ({ rate, (juce::uint32) blockSize, 2 });
        }

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
                audio.setSample (ch, i, random.nextInt (100) == 0 ? 1.0f : 2.0f * random.nextFloat() - 1.0f);

        for (auto& slot : slots)
            slot->process (juce::dsp::ProcessContextReplacing<float> (block));

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
                if (const auto y = audio.getSample (ch, i); ! std::isfinite (y) || std::abs (y) > 1.0e4f)
                {
                    state.SkipWithError ("non-finite or runaway output");
                    return;
                }

        seconds += n / rate;
    }

    state.counters["audio_seconds"] = seconds;
}
} // namespace

BENCHMARK (fxSoak)->Unit (benchmark::kSecond);
