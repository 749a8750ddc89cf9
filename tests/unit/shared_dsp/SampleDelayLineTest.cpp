#include "shared_dsp/SampleDelayLine.h"

#include <gtest/gtest.h>

namespace
{
// Runs a counting ramp through the line in blocks of the given size; returns both output channels.
std::vector<std::vector<float>> run (SampleDelayLine& line, int total, int blockSize)
{
    std::vector<std::vector<float>> out (2);
    juce::AudioBuffer<float> buffer (2, blockSize);

    for (int start = 0; start < total; start += blockSize)
    {
        const auto n = juce::jmin (blockSize, total - start);

        for (int i = 0; i < n; ++i)
        {
            buffer.setSample (0, i, (float) (start + i + 1));
            buffer.setSample (1, i, -(float) (start + i + 1));
        }

        juce::dsp::AudioBlock<float> block (buffer);
        line.process (juce::dsp::ProcessContextReplacing<float> (block), n);

        for (int i = 0; i < n; ++i)
        {
            out[0].push_back (buffer.getSample (0, i));
            out[1].push_back (buffer.getSample (1, i));
        }
    }

    return out;
}
} // namespace

TEST (SampleDelayLine, DelaysEveryChannelByWholeSamplesWithZerosBeforeTheFirstWrite)
{
    struct Case { int capacity, delay, blockSize; };

    for (const auto c : { Case { 1024, 1, 64 }, Case { 1024, 16, 1 }, Case { 1024, 1023, 512 }, Case { 1024, 1024, 100 },
                          Case { 8, 8, 3 } })
    {
        SCOPED_TRACE (testing::Message() << "capacity " << c.capacity << " delay " << c.delay << " block " << c.blockSize);
        SampleDelayLine line;
        line.prepare (c.capacity, 2, c.delay);
        const auto total = 3 * c.capacity + 17;
        const auto out = run (line, total, c.blockSize);

        for (int i = 0; i < total; ++i)
        {
            const auto expected = i < c.delay ? 0.0f : (float) (i - c.delay + 1);
            ASSERT_EQ (out[0][(size_t) i], expected) << i;
            ASSERT_EQ (out[1][(size_t) i], -expected) << i;
        }
    }
}

TEST (SampleDelayLine, ADelayOfZeroPassesAudioAndForgetsThePast)
{
    SampleDelayLine line;
    line.prepare (64, 2, 10);
    run (line, 100, 32);

    line.delaySamples = 0;
    const auto passed = run (line, 20, 20);
    EXPECT_EQ (passed[0][5], 6.0f);

    // Back to a delay: what was written before the pass-through is gone.
    line.delaySamples = 10;
    const auto delayed = run (line, 10, 10);

    for (auto x : delayed[0])
        EXPECT_EQ (x, 0.0f);
}

TEST (SampleDelayLine, EqualsThePlainDelayInBlocksOfAnySizeAndAfterDelayChanges)
{
    constexpr int capacity = 300;
    SampleDelayLine line;
    line.prepare (capacity, 2, 1);

    // The law: y[i] = x[i - d], zeros before the first write; every input sample kept, as the line
    // keeps it, so that a change of d reads the older past.
    std::vector<float> history[2];
    juce::Random random (9);
    const int delays[] = { 1, 5, 132, capacity, 299, 64, 7 };
    const int sizes[] = { 1, 3, 64, 512, 4096, 17, 300, 301 };

    for (const auto d : delays)
    {
        line.delaySamples = d;

        for (const auto n : sizes)
        {
            juce::AudioBuffer<float> audio (2, n);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                    audio.setSample (ch, i, 2.0f * random.nextFloat() - 1.0f);

            juce::AudioBuffer<float> expected (2, n);

            for (int ch = 0; ch < 2; ++ch)
            {
                for (int i = 0; i < n; ++i)
                {
                    history[ch].push_back (audio.getSample (ch, i));
                    const auto at = (int) history[ch].size() - 1 - d;
                    expected.setSample (ch, i, at >= 0 ? history[ch][(size_t) at] : 0.0f);
                }
            }

            juce::dsp::AudioBlock<float> block (audio);
            line.process (juce::dsp::ProcessContextReplacing<float> (block), n);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                    ASSERT_EQ (audio.getSample (ch, i), expected.getSample (ch, i))
                        << "delay " << d << ", block of " << n << ", channel " << ch << ", sample " << i;
        }
    }
}

TEST (SampleDelayLine, AChangingDelayCrossesFromTheOldTapToTheNew)
{
    // A counting signal, so that every sample names its time. In the block where the delay changes,
    // sample i of n is (1 - t) x[i - old] + t x[i - new] with t = (i + 1) / n: the old tap at the block's
    // start, the new one at its end. A delay of 0 is the input itself, and a line at delay 0 keeps no
    // past: after it, the new tap reads silence until it reaches what this block wrote.
    struct Case { int from, to, blockSize; };

    for (const auto c : { Case { 10, 20, 64 }, Case { 300, 40, 256 }, Case { 0, 50, 100 }, Case { 30, 0, 32 } })
    {
        SampleDelayLine line;
        line.prepare (512, 2, c.from);
        juce::AudioBuffer<float> scratch (2, c.blockSize);
        double time = 0.0;

        const auto nextBlock = [&]
        {
            juce::AudioBuffer<float> audio (2, c.blockSize);

            for (int i = 0; i < c.blockSize; ++i)
                for (int ch = 0; ch < 2; ++ch)
                    audio.setSample (ch, i, (float) (time + i));

            time += c.blockSize;
            return audio;
        };

        for (int b = 0; b < 10; ++b)
        {
            auto audio = nextBlock();
            juce::dsp::AudioBlock<float> block (audio);
            line.process (juce::dsp::ProcessContextReplacing<float> (block), c.blockSize);
        }

        const auto start = time;
        auto audio = nextBlock();
        line.delaySamples = c.to;
        juce::dsp::AudioBlock<float> block (audio);
        line.processChanging (juce::dsp::ProcessContextReplacing<float> (block), c.blockSize, c.from, scratch);

        const auto heldFrom = c.from > 0 ? 0.0 : start;
        const auto tap = [heldFrom] (double at) { return at >= heldFrom ? at : 0.0; };

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < c.blockSize; ++i)
            {
                const auto t = (double) (i + 1) / c.blockSize;
                const auto expected = (1.0 - t) * (start + i - c.from) + t * tap (start + i - c.to);
                ASSERT_NEAR (audio.getSample (ch, i), expected, 1.0e-3 * (start + i))
                    << c.from << " to " << c.to << ", channel " << ch << ", sample " << i;
            }

        // The block after goes on at the new delay alone.
        auto after = nextBlock();
        juce::dsp::AudioBlock<float> afterBlock (after);
        line.process (juce::dsp::ProcessContextReplacing<float> (afterBlock), c.blockSize);

        for (int i = 0; i < c.blockSize; ++i)
            ASSERT_EQ (after.getSample (0, i), (float) (start + c.blockSize + i - c.to)) << c.from << " to " << c.to << ", after, sample " << i;
    }
}
