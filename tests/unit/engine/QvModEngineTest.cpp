#include "ModBankDriver.h"
#include "ModTestSignals.h"

#include <gtest/gtest.h>

namespace
{
juce::Array<float> constantTable (float level)
{
    juce::Array<float> t;
    t.insertMultiple (0, level, QvMod_MPEnv::tableSize);
    return t;
}
} // namespace

TEST (QvModEngine, RendersNothingButSilenceBeforePrepare)
{
    QvModEngine bank;
    juce::AudioBuffer<float> mod (2, 65), audio (2, 64);
    mod.applyGain (0.0f);
    juce::FloatVectorOperations::fill (mod.getWritePointer (0), 0.7f, 65);
    juce::dsp::AudioBlock<float> block (audio);
    bank.process (mod, juce::dsp::ProcessContextReplacing<float> (block), 0.0f, false, 64);

    for (int i = 0; i < 64; ++i)
        EXPECT_EQ (mod.getSample (0, i), 0.0f);
}

TEST (QvModEngine, SelectedKindIsTruncatedAndClamped)
{
    struct Case { float typ; bool envelope; };

    for (const auto c : { Case { 4.9f, true }, Case { 7.0f, true }, Case { -1.0f, false }, Case { 0.0f, false } })
    {
        qvtest::ModBankDriver d;
        d.prepare (48000.0, 256);
        d.bank.getMpEnvUnit (0)->setTable (constantTable (0.3f));
        d.set ("m1_lfo_wave", 2.0f);
        d.set ("m1_lfo_rate", 1.0f);
        d.set ("m1_typ", c.typ);
        d.render (1024, 256);

        const auto& out = d.output[0];
        const auto allEnvelope = std::all_of (out.begin(), out.end(), [] (float v) { return v == 0.3f; });
        EXPECT_EQ (allEnvelope, c.envelope) << "typ " << c.typ;
    }
}

TEST (QvModEngine, RoutesEachIdToItsOwnSlotOnly)
{
    qvtest::ModBankDriver d;
    d.prepare (48000.0, 480);
    d.input = [] (juce::int64 n, int) { return 0.2f * (float) std::sin (2.0 * M_PI * 1000.0 * (double) n / 48000.0); };
    d.set ("m1_typ", 3.0f);
    d.set ("m2_typ", 3.0f);
    d.set ("m2_envf_gn", 0.0f);
    d.set ("m3_envf_gn", 1.0f);
    d.set ("m1_lfo_mode", 1.0f);
    d.set ("M1_ENVF_GN", 1.0f);
    d.set ("m1_envf_gn ", 1.0f);
    d.render (48000, 480);

    // Slot 2 alone sits 24 dB lower; nothing else reached slot 1 (its gain stays at 0 dB).
    const auto end = d.output[0].size() - 1;
    EXPECT_GT (d.output[0][end], 0.15f);
    EXPECT_LT (d.output[0][end], 0.3f);
    EXPECT_NEAR (d.output[1][end] / d.output[0][end], std::pow (10.0f, -24.0f / 20.0f), 0.002f);
}

TEST (QvModEngine, SmoothingLowPassIsDownThreeDecibelsAtItsCutoff)
{
    // m1_smth 0.7 puts the cutoff at 2.1 + 97.9 x 0.3^4 Hz; an LFO "Sin" there (fundamental amplitude
    // 0.5) comes out at 0.5 / sqrt 2. The amount is set before prepare, so it holds from the first block.
    const auto cutoff = 2.1 + 97.9 * std::pow (0.3, 4.0);
    const auto rate = (float) (std::log (cutoff / 0.01) / std::log (2000.0));

    for (const auto smoothing : { 0.0f, 0.7f })
    {
        qvtest::ModBankDriver d;
        d.set ("m1_smth", smoothing);
        d.set ("m1_lfo_rate", rate);
        d.prepare (48000.0, 512);
        d.render (48000 * 4, 512);

        const auto period = 48000.0 / cutoff;
        const auto cycles = 6;
        const auto length = (size_t) std::round (period * cycles);
        const auto amplitude = qvtest::toneAmplitude (d.output[0], d.output[0].size() - length, length, cutoff, 48000.0);
        EXPECT_NEAR (amplitude, smoothing == 0.0f ? 0.5 : 0.5 / std::sqrt (2.0), 0.01) << smoothing;
    }
}

TEST (QvModEngine, SmoothingKeepsTheLevelOfASteadySourceAtEveryRate)
{
    for (const auto fs : { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        for (const auto smoothing : { 1.0f, 0.5f })
        {
            qvtest::ModBankDriver d;
            d.set ("m1_typ", 4.0f);
            d.set ("m1_smth", smoothing);
            d.prepare (fs, 1024);
            d.bank.getMpEnvUnit (0)->setTable (constantTable (0.6f));
            d.render ((int) (fs * 3.0), 1024);
            EXPECT_NEAR (d.output[0].back(), 0.6f, 1.0e-3f) << fs << " " << smoothing;
        }
    }
}

TEST (QvModEngine, SmoothingRampsOverItsBlocksAndSwitchesOffAtZero)
{
    qvtest::ModBankDriver d;
    d.prepare (48000.0, 64);
    d.bank.getMpEnvUnit (0)->setTable (constantTable (1.0f));
    d.set ("m1_typ", 4.0f);
    d.render (64, 64);

    // Full smoothing (2.1 Hz) holds a step from 0 to 1 well below 1 for the next blocks ...
    d.bank.reset();
    d.set ("m1_smth", 1.0f);
    d.clearOutput();
    d.render (64 * 8, 64);
    EXPECT_LT (d.output[0].back(), 0.7f);

    // ... and a smoothing amount of 0 passes the channel unchanged again.
    d.set ("m1_smth", 0.0f);
    d.render (64 * 8, 64);
    d.clearOutput();
    d.render (64, 64);

    for (const auto v : d.output[0])
        EXPECT_EQ (v, 1.0f);
}

TEST (QvModEngine, IdenticalParameterSetsRenderIdenticalOutput)
{
    // Every kind that draws no random numbers, through a play-stop-play transport.
    struct Kind { float typ; std::vector<std::pair<const char*, float>> params; };
    const Kind kinds[] = {
        { 0.0f, { { "m1_lfo_wave", 4.0f }, { "m1_lfo_rate", 0.8f }, { "m1_lfo_ph", 0.3f }, { "m1_smth", 0.2f } } },
        { 0.0f, { { "m1_lfo_wave", 1.0f }, { "m1_lfo_rate", 0.6f }, { "m1_lfo_sync", 1.0f } } },
        { 1.0f, { { "m1_slfo_vl1", 0.7f }, { "m1_slfo_m1_r2", 3.0f }, { "m1_slfo_w3", 5.0f }, { "m1_slfo_swg", 0.4f }, { "m1_slfo_size", 6.0f } } },
        { 2.0f, { { "m1_sseq_dir", 3.0f }, { "m1_sseq_vl2", 0.5f }, { "m1_sseq_w2", 2.0f }, { "m1_sseq_size", 4.0f } } },
        { 3.0f, { { "m1_envf_atk", 0.1f }, { "m1_envf_hp", 0.3f }, { "m1_envf_lp", 0.6f } } },
        { 4.0f, { { "m1_mpenv_sync", 1.0f }, { "m1_mpenv_srate", 9.0f } } },
    };

    for (const auto& kind : kinds)
    {
        std::array<std::vector<float>, 2> outputs;

        for (auto& out : outputs)
        {
            qvtest::ModBankDriver d;
            d.input = [] (juce::int64 n, int ch) { return 0.3f * (float) std::sin ((double) n * (ch == 0 ? 0.05 : 0.031)); };

            for (int s = 1; s <= 16; ++s)
            {
                d.set ("m1_slfo_vl" + juce::String (s), 0.05f * (float) s);
                d.set ("m1_sseq_vl" + juce::String (s), 0.05f * (float) s);
            }

            for (const auto& [id, v] : kind.params)
                d.set (id, v);

            d.set ("m1_typ", kind.typ);
            d.prepare (44100.0, 500);

            juce::Array<float> ramp;
            for (int k = 0; k < QvMod_MPEnv::tableSize; ++k)
                ramp.add ((float) k / 1023.0f);
            d.bank.getMpEnvUnit (0)->setTable (ramp);

            d.head.bpm = 133.0;
            d.play (1.25);
            d.render (30000, 333);
            d.stop();
            d.render (5000, 333);
            d.play (7.0);
            d.render (30000, 333);
            out = d.output[0];
        }

        ASSERT_EQ (outputs[0].size(), outputs[1].size());
        EXPECT_TRUE (outputs[0] == outputs[1]) << "typ " << kind.typ;
        EXPECT_GT (*std::max_element (outputs[0].begin(), outputs[0].end()), 0.01f) << "typ " << kind.typ;
    }
}

TEST (QvModEngine, DisplayValuesReachTheMessageThreadOnly)
{
    qvtest::ModBankDriver d;
    d.set ("m1_typ", 2.0f);
    d.set ("m1_sseq_start", 5.0f);
    d.set ("m2_lfo_wave", 7.0f);
    d.prepare (48000.0, 480);

    auto running = d.bank.getModUnitValue (0, 2);
    auto held = d.bank.getModSlotDisplayValue (1);
    auto phase = d.bank.getModUnitValue (1, 0);
    EXPECT_TRUE (d.bank.getModUnitValue (2, 0).getValue().isVoid());
    EXPECT_TRUE (d.bank.getModUnitValue (0, 5).getValue().isVoid());

    const auto startHeld = held.getValue();
    d.render (4800, 480);

    // The audio thread only publishes; until the message thread runs, the Values stay as they were.
    EXPECT_TRUE (running.getValue().isVoid());
    EXPECT_EQ (held.getValue(), startHeld);

    EXPECT_TRUE (qvtest::pumpUntil ([&] { return ! running.getValue().isVoid() && held.getValue() != startHeld; }));
    d.render (4800, 480);
    EXPECT_TRUE (qvtest::pumpUntil ([&] { return ! phase.getValue().isVoid(); }));
    EXPECT_EQ ((int) running.getValue(), 5);
    EXPECT_TRUE (phase.getValue().isDouble());
    EXPECT_GT ((double) phase.getValue(), 0.0);
    EXPECT_EQ ((double) held.getValue(), 0.0);

    // Playing, the running step follows the pattern: forward from step 5 at the 16th on the host grid.
    d.set ("m1_sseq_spd", 3.0f);
    d.set ("m1_sseq_size", 3.0f);
    d.play (0.5);
    d.render (480, 480);
    EXPECT_TRUE (qvtest::pumpUntil ([&] { return (int) running.getValue() == 7; }));
}
