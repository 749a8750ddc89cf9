#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

// A first-order low-pass in topology-preserving form (g = t / (t + 1), t = tan (pi fc / fs)) with one
// state per channel; the effects smooth delay times and modulation signals with it.
//
// The state is kept in double precision: at a cutoff below 1 Hz each step is so small against the
// state that a float state stops short of its target (a smoothed delay time settled 0.15 ms early at
// 44.1 kHz and 0.65 ms at 192 kHz).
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
    double g = 0.0;
    std::array<double, 2> state {};
};
