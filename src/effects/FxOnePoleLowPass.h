#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

// A first-order low-pass in topology-preserving form (g = t / (t + 1), t = tan (pi fc / fs)) with one
// state per channel; the effects smooth delay times and modulation signals with it.
class FxOnePoleLowPass
{
public:
    // The rate is taken as at least 1 kHz.
    void setup (double sampleRate, float cutoffHz) noexcept;
    void reset() noexcept { state = {}; }

    // Filters n samples of the block's first two channels in place; states within 1e-8 of zero are
    // flushed afterwards.
    void process (const juce::dsp::AudioBlock<float>& block, int n) noexcept;

    float sampleRate = 1000.0f;
    float inverseSampleRate = 0.001f;
    float cutoff = 1.0f;
    float g = 0.0f;
    std::array<float, 2> state {};
};
