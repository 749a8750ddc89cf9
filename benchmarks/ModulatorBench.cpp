// Cost of one rendered block per modulator kind: the bank renders slot 1 with the kind selected while
// the host plays, at 48 kHz in blocks of 512 samples (the smoothing low-pass on, as it costs per sample).
#include "engine/QvModEngine.h"
#include "processor/QvParamTable.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;


// Each benchmark builds its own engine and sets parameters in layers, each later layer overriding
// the one before: every parameter's default, then the sixteen step values and waveforms, then the
// benchmark's own overrides, then the kind and smoothing. Only after that does it prepare, set the
// tempo and retrigger.
void renderKind (benchmark::State& state, int kind, std::initializer_list<std::pair<const char*, float>> params)
{

    QvModEngine bank;
    const QvParamTable table;

    for (int i = 0; i < QvParamTable::numParams; ++i)
        bank.parameterChanged (table.paramIds[i], table.getDefault (i));

    // Each of the sixteen steps gets its own value, so no step repeats the one before. Step s gets
    // 0.05 * s, giving 0.05 up to 0.8, and waveform s % 13, so steps 1 to 12 get 1 to 12 and step
    // 13 wraps to 0.
    for (int s = 1; s <= 16; ++s)
    {
        bank.parameterChanged ("m1_slfo_vl" + juce::String (s), 0.05f * (float) s);
        bank.parameterChanged ("m1_sseq_vl" + juce::String (s), 0.05f * (float) s);
        bank.parameterChanged ("m1_slfo_w" + juce::String (s), (float) (s % 13));
        bank.parameterChanged ("m1_sseq_w" + juce::String (s), (float) (s % 13));
    }

    for (const auto& [id, value] : params)
        bank.parameterChanged (id, value);

    bank.parameterChanged ("m1_typ", (float) kind);
    bank.parameterChanged ("m1_smth", 0.3f);
    bank.prepare ({ sampleRate, (juce::uint32) blockSize, 2 });
    bank.setBpm (120.0f);
    bank.retrigger();

    juce::Array<float> envelope;

    // 0.5 + 0.5 * sin keeps every table entry within 0 to 1.
    for (int k = 0; k < QvMod_MPEnv::tableSize; ++k)
        envelope.add (0.5f + 0.5f * std::sin ((float) k * 0.02f));

    bank.getMpEnvUnit (0)->setTable (envelope);

    juce::AudioBuffer<float> mod (2, blockSize + 1), audio (2, blockSize);
    // Seed 1 gives every kind and every run the same input noise, with samples in [-1, 1).
    juce::Random random (1);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            audio.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);

    juce::dsp::AudioBlock<float> block (audio);
    const juce::dsp::ProcessContextReplacing<float> context (block);
    double ppq = 0.0;

    for (auto _ : state)
    {
        bank.process (mod, context, (float) ppq, true, blockSize);
        benchmark::DoNotOptimize (mod.getReadPointer (0));
        // The position advances in quarter notes. At 120 BPM that is 2 per second, so one block of
        // 512 samples at 48 kHz moves it 512 * 2 / 48000 ≈ 0.0213, in step with setBpm (120).
        ppq += blockSize * 2.0 / sampleRate;
    }

    // Items are samples, so the report gives throughput per sample.
    state.SetItemsProcessed (state.iterations() * blockSize);
}

// Each benchmark passes renderKind the value written to m1_typ and the parameters it overrides on
// top of the defaults.
void BM_ModulatorLfo (benchmark::State& state)            { renderKind (state, 0, { { "m1_lfo_rate", 0.9f } }); }
void BM_ModulatorLfoSampleAndHold (benchmark::State& state) { renderKind (state, 0, { { "m1_lfo_wave", 7.0f }, { "m1_lfo_rate", 0.9f } }); }
void BM_ModulatorStepLfo (benchmark::State& state)        { renderKind (state, 1, { { "m1_slfo_swg", 0.5f }, { "m1_slfo_stepratemode", 1.0f } }); }
void BM_ModulatorStepSeq (benchmark::State& state)        { renderKind (state, 2, { { "m1_sseq_dir", 2.0f }, { "m1_sseq_swg", 0.5f } }); }
void BM_ModulatorEnvFollower (benchmark::State& state)    { renderKind (state, 3, { { "m1_envf_hp", 0.3f }, { "m1_envf_lp", 0.7f } }); }
void BM_ModulatorEnvelope (benchmark::State& state)       { renderKind (state, 4, { { "m1_mpenv_frate", 0.9f } }); }
} // namespace

BENCHMARK (BM_ModulatorLfo);
BENCHMARK (BM_ModulatorLfoSampleAndHold);
BENCHMARK (BM_ModulatorStepLfo);
BENCHMARK (BM_ModulatorStepSeq);
BENCHMARK (BM_ModulatorEnvFollower);
BENCHMARK (BM_ModulatorEnvelope);
