#include "filters/StereoHalfBandOversampler.h"

#include <gtest/gtest.h>

// The oversampler must give the framework's output to the bit, up and down, for any block size, any
// channel count (a pair and a channel left over) and through the snapping of tiny states in silence.
TEST (StereoHalfBandOversampler, EqualsTheFrameworksOversamplerToTheBit)
{
    for (const auto channels : { 1, 2, 3 })
    {
        for (const auto maxQuality : { false, true })
        {
            SCOPED_TRACE (testing::Message() << channels << " channels, max quality " << maxQuality);
            constexpr int maxBlock = 4096;
            StereoHalfBandOversampler ours (channels, maxQuality);
            juce::dsp::Oversampling<float> framework ((size_t) channels, 1,
                                                      juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, maxQuality, false);
            ours.initProcessing (maxBlock);
            framework.initProcessing (maxBlock);
            EXPECT_EQ (ours.getLatencyInSamples(), framework.getLatencyInSamples());

            juce::Random random (3);
            const int sizes[] = { 1, 2, 17, 512, 4096, 3, 64, 1000 };

            for (int round = 0; round < 4; ++round)
            {
                for (const auto n : sizes)
                {
                    // Noise, then (from the third round) silence, where the states decay into the snap.
                    juce::AudioBuffer<float> a (channels, n);

                    for (int ch = 0; ch < channels; ++ch)
                        for (int i = 0; i < n; ++i)
                            a.setSample (ch, i, round < 2 ? 2.0f * random.nextFloat() - 1.0f : 0.0f);

                    juce::AudioBuffer<float> b (a);
                    juce::dsp::AudioBlock<float> blockA (a), blockB (b);

                    auto upA = ours.processSamplesUp (blockA);
                    auto upB = framework.processSamplesUp (blockB);
                    ASSERT_EQ (upA.getNumSamples(), upB.getNumSamples());

                    for (size_t ch = 0; ch < (size_t) channels; ++ch)
                        for (size_t i = 0; i < upA.getNumSamples(); ++i)
                        {
                            ASSERT_EQ (upA.getSample ((int) ch, (int) i), upB.getSample ((int) ch, (int) i))
                                << "up, block of " << n << ", round " << round << ", channel " << ch << ", sample " << i;

                            // Something in between, as a mode would do it, the same on both.
                            const auto y = std::tanh (1.5f * upA.getSample ((int) ch, (int) i));
                            upA.setSample ((int) ch, (int) i, y);
                            upB.setSample ((int) ch, (int) i, y);
                        }

                    ours.processSamplesDown (blockA);
                    framework.processSamplesDown (blockB);

                    for (int ch = 0; ch < channels; ++ch)
                        for (int i = 0; i < n; ++i)
                            ASSERT_EQ (a.getSample (ch, i), b.getSample (ch, i))
                                << "down, block of " << n << ", round " << round << ", channel " << ch << ", sample " << i;
                }

                if (round == 0)
                {
                    ours.reset();
                    framework.reset();
                }
            }
        }
    }
}
