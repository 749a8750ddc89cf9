#pragma once

#include <juce_dsp/juce_dsp.h>

// One split point of the crossover on two channels: a first-order allpass and a second-order low-pass
// (two trapezoidal one-poles with the same gain) at the same frequency; the high part is the allpass
// minus the low-pass, so low + high is the allpass and has a flat magnitude. The allpass is twice a
// third trapezoidal one-pole with that gain, less its input: (a + z^-1) / (1 + a z^-1) with
// a = 2 G - 1, on a structure whose state stays valid when the gain moves.
//
// The frequency glides linearly to each new target over floor (rate x 0.0008) steps, one step per
// block, and the coefficients follow once per block while it moves; within the block the gain moves
// sample by sample from the last block's (glide), so a moving split point never steps. They come
// from the framework's fast sine and cosine: a = (sin w - 1) / cos w = (tan (w/2) - 1) / (tan (w/2) + 1),
// G = (a + 1) / 2.
// The frequency is held to 0.45 x rate, below which the allpass pole stays inside the unit circle (a
// split point of 14 kHz at a host rate of 22.05 or 24 kHz would otherwise run away), and near w = pi/2,
// where the quotient is 0 / 0, the tangent form stands in. Audio thread only.
class CrossoverSection
{
public:
    CrossoverSection();

    void prepare (double sampleRate) noexcept;
    void reset() noexcept;

    // Once per block: takes the frequency as the ramp's target and moves the ramp on by the block's
    // steps (BlockRamp.h).
    void advance (float frequencyHz, int steps = 1) noexcept;

    // Whether the gain moves across the coming block; then glide (i, n) sets it for sample i of n
    // before the sample's ticks.
    bool isGliding() const noexcept { return gliding; }

    void glide (int i, int numSamples) noexcept
    {
        gain = i >= numSamples - 1 ? lowpassGain : glideFrom + (lowpassGain - glideFrom) / (float) numSamples * (float) (i + 1);

        if (i >= numSamples - 1)
            gliding = false;
    }

    float getFrequency() const noexcept { return frequency.getCurrentValue(); }
    float getAllpassCoefficient() const noexcept { return allpassCoefficient; }
    float getLowpassGain() const noexcept { return lowpassGain; }

    // One sample of a channel: the low-pass and high-pass outputs.
    void tick (int channel, float x, float& low, float& high) noexcept
    {
        const auto ap = allpass (channel, x);
        auto& s1 = lowState1[channel];
        auto& s2 = lowState2[channel];
        const auto u1 = (x - s1) * gain;
        const auto y1 = s1 + u1;
        s1 = y1 + u1;
        const auto u2 = (y1 - s2) * gain;
        const auto y2 = s2 + u2;
        s2 = y2 + u2;
        low = y2;
        high = ap - y2;
    }

    // One sample of a channel through the allpass alone (the sum of the two outputs).
    float allpass (int channel, float x) noexcept
    {
        auto& s = allpassState[channel];
        const auto v = (x - s) * gain;
        const auto lp = v + s;
        s = lp + v;
        return lp + lp - x;
    }

    // Once per block: states that have decayed to nothing become exactly 0.
    void flush() noexcept;

private:
    void updateCoefficients() noexcept;
    void jumpToRampValue() noexcept;

    float inverseRate = 1.0f / 44100.0f;
    float omega = 0.0f;
    float allpassCoefficient = 0.0f;
    float lowpassGain = 0.5f;   // at the end of the ramp's current step
    float gain = 0.5f;          // in use at this sample
    float glideFrom = 0.5f;
    bool gliding = false;
    float allpassState[2] {};
    float lowState1[2] {};
    float lowState2[2] {};
    juce::SmoothedValue<float> frequency;
};
