#include "engine/QvLimiter.h"

#include <gtest/gtest.h>

namespace
{
// The limiter as the engine sets it up after prepare.
QvLimiter makeLimiter (double rate, int blockSize)
{
    QvLimiter limiter;
    limiter.prepare ({ rate, (juce::uint32) blockSize, 2 });
    limiter.setAttack (0.003f);
    limiter.setRelease (0.05f);
    limiter.setCeiling (-0.3f);
    limiter.reset();
    return limiter;
}

juce::AudioBuffer<float> sine (int samples, float amplitude, double cyclesPerSample)
{
    juce::AudioBuffer<float> b (2, samples);

    for (int i = 0; i < samples; ++i)
    {
        const auto x = amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * cyclesPerSample * i);
        b.setSample (0, i, x);
        b.setSample (1, i, -0.5f * x);
    }

    return b;
}

void runBlocks (QvLimiter& limiter, juce::AudioBuffer<float>& audio, int blockSize)
{
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        const auto n = juce::jmin (blockSize, audio.getNumSamples() - start);
        juce::dsp::AudioBlock<float> block (audio.getArrayOfWritePointers(), 2, (size_t) start, (size_t) n);
        limiter.process (juce::dsp::ProcessContextReplacing<float> (block), n);
    }
}
} // namespace

TEST (QvLimiter, PassesAQuietSignalUnchangedButDelayedByTheLookahead)
{
    struct Case { double rate; int lookahead; };

    for (const auto c : { Case { 44100.0, 132 }, Case { 48000.0, 144 }, Case { 96000.0, 288 }, Case { 384000.0, 1152 } })
    {
        SCOPED_TRACE (c.rate);
        auto limiter = makeLimiter (c.rate, 256);
        ASSERT_EQ (limiter.getLookahead(), c.lookahead);

        const auto input = sine (8192, 0.5f, 0.013);
        auto output = input;
        runBlocks (limiter, output, 256);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < output.getNumSamples(); ++i)
                ASSERT_EQ (output.getSample (ch, i), i < c.lookahead ? 0.0f : input.getSample (ch, i - c.lookahead)) << i;
    }
}

TEST (QvLimiter, HoldsALoudSignalAtTheCeiling)
{
    auto limiter = makeLimiter (44100.0, 512);
    const auto ceiling = std::pow (10.0f, -0.3f / 20.0f);
    EXPECT_NEAR (limiter.getCeilingGain(), 0.96605f, 1.0e-5f);

    auto audio = sine (44100, 4.0f, 0.01);
    runBlocks (limiter, audio, 512);

    // The held peak is released in the very sample in which it reaches the output, so a steady loud
    // signal may pass the ceiling by a fraction of a percent (below 0.05 dB).
    const auto settled = audio.getMagnitude (0, 22050, 22050);
    EXPECT_LE (settled, ceiling * 1.006f);
    EXPECT_GE (settled, ceiling * 0.98f);
}

TEST (QvLimiter, StartsReducingTheGainBeforeAPeakReachesTheOutput)
{
    auto limiter = makeLimiter (44100.0, 512);
    juce::AudioBuffer<float> audio (2, 1024);
    audio.clear();
    audio.setSample (0, 100, 0.1f);    // quiet marker
    audio.setSample (0, 600, 10.0f);   // one loud sample
    audio.setSample (0, 590, 0.5f);    // a quiet sample just before it
    runBlocks (limiter, audio, 512);

    const auto lookahead = limiter.getLookahead();
    EXPECT_EQ (audio.getSample (0, 100 + lookahead), 0.1f);
    EXPECT_LT (audio.getSample (0, 590 + lookahead), 0.5f);
    EXPECT_LE (audio.getSample (0, 600 + lookahead), 10.0f * 0.0967f * 1.02f);
}

TEST (QvLimiter, NeverBoostsAfterANonFiniteValue)
{
    for (const auto bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        SCOPED_TRACE (bad);
        auto limiter = makeLimiter (44100.0, 256);
        auto audio = sine (4096, 0.25f, 0.011);
        audio.setSample (0, 300, bad);
        audio.setSample (1, 301, -bad);
        const auto input = audio;
        runBlocks (limiter, audio, 256);

        // Every later finite sample leaves at most at its own level: the gain never exceeds 1.
        const auto lookahead = limiter.getLookahead();

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 302 + lookahead; i < audio.getNumSamples(); ++i)
            {
                ASSERT_TRUE (std::isfinite (audio.getSample (ch, i))) << i;
                ASSERT_LE (std::abs (audio.getSample (ch, i)), std::abs (input.getSample (ch, i - lookahead)) + 1.0e-6f) << i;
            }

        EXPECT_NEAR (audio.getSample (0, 4000), input.getSample (0, 4000 - lookahead), 1.0e-6f);
    }
}

TEST (QvLimiter, TakesTheMonoPeakFromItsOnlyChannel)
{
    auto limiter = makeLimiter (44100.0, 512);
    juce::AudioBuffer<float> audio (1, 44100);

    for (int i = 0; i < audio.getNumSamples(); ++i)
        audio.setSample (0, i, 3.0f * (float) std::sin (0.05 * i));

    for (int start = 0; start < audio.getNumSamples(); start += 512)
    {
        const auto n = juce::jmin (512, audio.getNumSamples() - start);
        juce::dsp::AudioBlock<float> block (audio.getArrayOfWritePointers(), 1, (size_t) start, (size_t) n);
        limiter.process (juce::dsp::ProcessContextReplacing<float> (block), n);
    }

    EXPECT_LE (audio.getMagnitude (0, 22050, 22050), 0.96605f * 1.006f);
}

namespace
{
// The limiter's law one sample at a time, as its description states it: a held peak of the larger
// channel magnitude (never below the ceiling), an envelope rising with the attack and falling with the
// release, the gain ceiling / envelope, applied to the input delayed through a ring of the limiter's
// size (by the look-ahead).
struct PlainLimiter
{
    float ceiling, attack, release;
    int lookahead, ringSize;
    float heldPeak, envelope;
    int holdCounter = 0, writeIndex = 0;
    std::vector<float> ring[2];

    PlainLimiter (const QvLimiter& limiter, double rate, int size)
        : ceiling (limiter.getCeilingGain()),
          attack ((float) std::pow (0.01, 1.0 / (0.003 * (double) (float) rate))),
          release ((float) std::pow (0.01, 1.0 / (0.05 * (double) (float) rate))),
          lookahead (limiter.getLookahead()), ringSize (size),
          heldPeak (ceiling), envelope (ceiling)
    {
        for (auto& r : ring)
            r.assign ((size_t) ringSize, 0.0f);
    }

    void process (float* left, float* right, int n)
    {
        for (int i = 0; i < n; ++i)
        {
            auto magnitude = std::max (std::abs (left[i]), std::abs (right[i]));
            magnitude = std::isfinite (magnitude) ? magnitude : 0.0f;
            const auto x = juce::jmax (ceiling, magnitude);

            if (++holdCounter >= lookahead || x > heldPeak)
            {
                heldPeak = x;
                holdCounter = 0;
            }

            envelope = heldPeak + (envelope - heldPeak) * (heldPeak > envelope ? attack : release);
            const auto gain = envelope > 0.0f ? ceiling / envelope : 0.0f;
            const auto r = (writeIndex - lookahead + ringSize) % ringSize;
            const float y[2] = { ring[0][(size_t) r], ring[1][(size_t) r] };
            ring[0][(size_t) writeIndex] = left[i];
            ring[1][(size_t) writeIndex] = right[i];
            writeIndex = (writeIndex + 1) % ringSize;
            left[i] = y[0] * gain;
            right[i] = y[1] * gain;
        }
    }
};
} // namespace

TEST (QvLimiter, EqualsItsLawSampleBySampleInBlocksOfAnySize)
{
    for (const auto rate : { 22050.0, 44100.0, 192000.0 })
    {
        SCOPED_TRACE (rate);
        auto limiter = makeLimiter (rate, 4096);
        PlainLimiter plain (limiter, rate, (int) juce::nextPowerOfTwo (juce::jmax (1024, limiter.getLookahead() + 1)));

        // Quiet stretches (the detector at rest), loud bursts and stretches between, in blocks from 1 to
        // 4096 samples, some longer than the ring.
        juce::Random random (5);
        const int sizes[] = { 1, 3, 64, 4096, 17, 512, 2000, 1 };
        const float levels[] = { 0.3f, 0.3f, 2.0f, 0.5f, 1.5f, 0.9f, 0.2f, 3.0f };

        for (int round = 0; round < 3; ++round)
        {
            for (size_t k = 0; k < std::size (sizes); ++k)
            {
                const auto n = sizes[k];
                juce::AudioBuffer<float> audio (2, n);

                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < n; ++i)
                        audio.setSample (ch, i, levels[(k + (size_t) round) % std::size (levels)] * (2.0f * random.nextFloat() - 1.0f));

                juce::AudioBuffer<float> expected (audio);
                plain.process (expected.getWritePointer (0), expected.getWritePointer (1), n);
                juce::dsp::AudioBlock<float> block (audio);
                limiter.process (juce::dsp::ProcessContextReplacing<float> (block), n);

                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < n; ++i)
                        ASSERT_EQ (audio.getSample (ch, i), expected.getSample (ch, i)) << "block " << k << " round " << round
                                                                                     << ", channel " << ch << ", sample " << i;
            }
        }
    }
}
