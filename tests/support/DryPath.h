#pragma once

// What dry/wet 0 must give in every filter mode: the input, delayed by the latency the plug-in reports.
// The dry path is a plain delay by that many samples, so the check is exact up to float rounding; should
// the dry path ever follow the wet path's fractional delay, this is the one place to change.
#include <gtest/gtest.h>
#include <juce_audio_basics/juce_audio_basics.h>

namespace qvtest
{
// output[i] = gain x input[i - latency] on every channel, from sample `latency` on.
inline void expectDelayedInput (const juce::AudioBuffer<float>& output, const juce::AudioBuffer<float>& input,
                                int latency, float gain)
{
    ASSERT_GE (latency, 0);
    ASSERT_EQ (output.getNumChannels(), input.getNumChannels());

    for (int ch = 0; ch < input.getNumChannels(); ++ch)
        for (int i = latency; i < juce::jmin (output.getNumSamples(), input.getNumSamples()); ++i)
            ASSERT_NEAR (output.getSample (ch, i), gain * input.getSample (ch, i - latency), 1.0e-5f)
                << "channel " << ch << ", sample " << i << ", latency " << latency;
}
} // namespace qvtest
