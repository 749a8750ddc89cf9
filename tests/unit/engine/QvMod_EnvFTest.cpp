#include "ModBankDriver.h"

#include <gtest/gtest.h>

namespace
{
// Slot 1 follows a 1 kHz burst of amplitude 0.25 on both channels from sample burstStart to burstEnd.
struct Burst
{
    double sampleRate;
    juce::int64 burstStart;
    juce::int64 burstEnd;
    float gain[2] { 1.0f, 1.0f };

    float operator() (juce::int64 n, int ch) const
    {
        if (n < burstStart || n >= burstEnd)
            return 0.0f;

        return gain[ch] * 0.25f * (float) std::sin (2.0 * M_PI * 1000.0 * (double) n / sampleRate);
    }
};

qvtest::ModBankDriver& follower (qvtest::ModBankDriver& d, double sampleRate, Burst burst)
{
    d.set ("m1_typ", 3.0f);
    d.input = burst;
    d.prepare (sampleRate, 512);
    return d;
}

size_t at (double seconds, double sampleRate)
{
    return (size_t) (seconds * sampleRate);
}
} // namespace

TEST (QvMod_EnvF, FollowsAnInputBurstAtEveryRate)
{
    // The side-chain filters are designed at the running rate, so low rates stay stable too, and the
    // attack and release are times: the follower moves alike at every rate.
    std::vector<float> rises;

    for (const auto fs : { 22050.0, 32000.0, 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        qvtest::ModBankDriver d;
        follower (d, fs, { fs, (juce::int64) at (0.5, fs), (juce::int64) at (1.5, fs) });
        d.render ((int) at (6.5, fs), 512);

        const auto& out = d.output[0];

        for (const auto v : out)
            ASSERT_TRUE (v >= 0.0f && v <= 1.0f) << fs;

        // Silence before the burst; during it a steady level between the mean and the peak of the
        // rectified side chain (amplitude 2 x 0.707 x 0.25).
        EXPECT_EQ (out[at (0.45, fs)], 0.0f) << fs;
        const auto level = out[at (1.45, fs)];
        EXPECT_GT (level, 0.3535f * 2.0f / juce::MathConstants<float>::pi) << fs;
        EXPECT_LT (level, 0.3535f) << fs;

        // Release 248 ms at the default: the level falls to 1/e after it, and to exactly 0 at last.
        rises.push_back (out[at (0.5 + 0.0519, fs)] / level);
        EXPECT_NEAR (out[at (1.5 + 0.248, fs)] / out[at (1.5, fs)], std::exp (-1.0), 0.05) << fs;
        EXPECT_EQ (out.back(), 0.0f) << fs;
    }

    for (const auto rise : rises)
    {
        EXPECT_NEAR (rise, rises.front(), 0.01f);
        EXPECT_GT (rise, 0.45f);
        EXPECT_LT (rise, 0.7f);
    }
}

TEST (QvMod_EnvF, OppositeChannelsCancelAndMonoIsNotScaled)
{
    Burst opposite { 48000.0, 0, 96000 };
    opposite.gain[1] = -1.0f;
    qvtest::ModBankDriver d;
    follower (d, 48000.0, opposite);
    d.render (96000, 512);
    EXPECT_LT (d.output[0].back(), 1.0e-4f);

    // One channel in: the follower reads channel 0 without the 0.707 of the stereo sum.
    QvModEngine bank;
    bank.parameterChanged ("m1_typ", 3.0f);
    bank.parameterChanged ("m1_envf_atk", 0.5f);
    bank.parameterChanged ("m1_envf_rel", 0.5f);
    bank.parameterChanged ("m1_envf_gn", 0.5f);
    bank.parameterChanged ("m1_envf_lev", 1.0f);
    bank.parameterChanged ("m1_envf_lp", 1.0f);
    bank.parameterChanged ("m1_envf_hp", 0.0f);
    bank.prepare ({ 48000.0, 512, 1 });

    juce::AudioBuffer<float> mono (1, 512), stereo (2, 512), mod (2, 513);
    float monoLevel = 0.0f, stereoLevel = 0.0f;

    for (int b = 0; b < 200; ++b)
    {
        for (int i = 0; i < 512; ++i)
        {
            const auto x = 0.25f * (float) std::sin (2.0 * M_PI * 1000.0 * (double) (b * 512 + i) / 48000.0);
            mono.setSample (0, i, x);
        }

        juce::dsp::AudioBlock<float> block (mono);
        bank.process (mod, juce::dsp::ProcessContextReplacing<float> (block), 0.0f, false, 512);
        monoLevel = mod.getSample (0, 511);
    }

    qvtest::ModBankDriver reference;
    follower (reference, 48000.0, { 48000.0, 0, 200 * 512 });
    reference.render (200 * 512, 512);
    stereoLevel = reference.output[0].back();

    EXPECT_NEAR (monoLevel / stereoLevel, 1.0 / (2.0 * 0.707), 0.02);
}

TEST (QvMod_EnvF, ATurnedLevelMovesSampleBySampleOverItsRamp)
{
    // At full gain the follower clips at 1, so what comes out is the level itself. A level knob turned
    // from one end to the other moves over its ramp of floor (0.0005 fs) blocks a little every sample,
    // never by a step at a block boundary, and arrives with the ramp's last block.
    constexpr double fs = 44100.0;
    constexpr int blockSize = 256;
    constexpr int rampBlocks = 22;
    qvtest::ModBankDriver d;
    d.set ("m1_envf_gn", 1.0f);
    d.set ("m1_envf_lev", 1.0f);
    follower (d, fs, { fs, 0, 400000 });
    d.render (40 * blockSize, blockSize);
    const auto from = d.output[0].size();
    ASSERT_FLOAT_EQ (d.output[0].back(), 1.0f);

    d.set ("m1_envf_lev", 0.0f);
    d.render ((rampBlocks + 4) * blockSize, blockSize);
    const auto& out = d.output[0];

    float largestStep = 0.0f;

    for (auto i = from; i < out.size(); ++i)
        largestStep = juce::jmax (largestStep, std::abs (out[i] - out[i - 1]));

    EXPECT_LT (largestStep, 1.5f / (float) (rampBlocks * blockSize));
    EXPECT_GT (out[from + (size_t) ((rampBlocks - 1) * blockSize) - 1], 0.0f);
    EXPECT_EQ (out[from + (size_t) (rampBlocks * blockSize) - 1], 0.0f);
}

TEST (QvMod_EnvF, GainClipsAndLevelScales)
{
    struct Case { float gain; float level; float expected; };

    // At full gain (x 39.8) the follower's 0.2+ clips at 1; level 0 silences; level 0.25 halves (sqrt).
    for (const auto c : { Case { 1.0f, 1.0f, 1.0f }, Case { 1.0f, 0.0f, 0.0f }, Case { 1.0f, 0.25f, 0.5f } })
    {
        qvtest::ModBankDriver d;
        d.set ("m1_envf_gn", c.gain);
        d.set ("m1_envf_lev", c.level);
        follower (d, 48000.0, { 48000.0, 0, 96000 });
        d.render (96000, 512);
        EXPECT_FLOAT_EQ (d.output[0].back(), c.expected);
    }

    EXPECT_NEAR (QvMod_EnvF::gainOf (0.0f), std::pow (10.0f, -24.0f / 20.0f), 1.0e-6f);
    EXPECT_NEAR (QvMod_EnvF::gainOf (0.25f), std::pow (10.0f, -7.0294f / 20.0f), 1.0e-4f);
    EXPECT_EQ (QvMod_EnvF::gainOf (0.5f), 1.0f);
    EXPECT_NEAR (QvMod_EnvF::gainOf (0.75f), std::pow (10.0f, 8.0f / 20.0f), 1.0e-4f);
    EXPECT_NEAR (QvMod_EnvF::gainOf (1.0f), 39.81f, 0.01f);
}
