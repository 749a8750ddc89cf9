/*
 * Runs a one-pole trapezoidal low-pass with double-precision coefficient and states over at most
 * two channels in place.
 */
#include "FxOnePoleLowPass.h"

void FxOnePoleLowPass::setup (double rate, float cutoffHz) noexcept
{
    sampleRate = juce::jmax ((float) rate, 1000.0f);
    inverseSampleRate = 1.0f / sampleRate;
    cutoff = cutoffHz;
    // At 48 kHz with a 1 Hz cutoff, t and g are both about 6.5e-5.
    const auto t = std::tan (juce::MathConstants<double>::pi * (double) cutoff / (double) sampleRate);
    g = t / (t + 1.0);
}

void FxOnePoleLowPass::process (const juce::dsp::AudioBlock<float>& block, int n) noexcept
{
    const auto channels = juce::jmin ((int) block.getNumChannels(), 2);

    for (int ch = 0; ch < channels; ++ch)
    {
        auto* x = block.getChannelPointer ((size_t) ch);
        auto s = state[(size_t) ch];

        for (int i = 0; i < n; ++i)
        {
            // v is the integrator input over half a step. y = s + v is the output, and the new
            // state s = y + v equals 2y minus the old state.
            const auto v = ((double) x[i] - s) * g;
            const auto y = s + v;
            s = y + v;
            x[i] = (float) y;
        }

        // The state is flushed to 0 within 1e-8.
        state[(size_t) ch] = std::abs (s) <= 1.0e-8 ? 0.0 : s;
    }
}
