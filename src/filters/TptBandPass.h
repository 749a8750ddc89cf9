#pragma once

#include <juce_dsp/juce_dsp.h>

// The trapezoidal state-variable filter behind the resonator and formant bands, on two channels, taking
// its band-pass output: with g = tan (pi f / rate) and damping k = 1 / Q the peak gain is 1 / k. Both
// channels share one set of coefficients; the owners glide the centre and recompute the coefficients
// every 32 samples. Audio thread only.
struct TptBandPass
{
    TptBandPass() : tanTable ([] (float x) { return std::tan (x); }, 0.0f, 1.0f, 128) {}

    // w in radians, held to 0..1 (the table's range).
    void setCoefficients (float w, float damping) noexcept
    {
        const auto g = tanTable (w);
        a1 = 1.0f / (1.0f + g * (g + damping));
        a2 = g * a1;
        a3 = g * a2;
    }

    // stateBias keeps the integrators off denormal numbers where a filter needs it; 0 adds nothing.
    float tick (int channel, float x, float stateBias = 0.0f) noexcept
    {
        auto& s1 = state1[channel];
        auto& s2 = state2[channel];
        const auto d = x - s2;
        const auto band = a1 * s1 + a2 * d;
        const auto low = s2 + a2 * s1 + a3 * d;
        s1 = (2.0f * band - s1) + stateBias;
        s2 = (2.0f * low - s2) + stateBias;
        return band;
    }

    void clear() noexcept
    {
        state1[0] = state1[1] = state2[0] = state2[1] = 0.0f;
    }

    // Once per block: states that have decayed to nothing become exactly 0.
    void flush() noexcept
    {
        for (auto* s : { &state1[0], &state1[1], &state2[0], &state2[1] })
            if (std::abs (*s) <= 1.0e-8f)
                *s = 0.0f;
    }

    float a1 = 1.0f, a2 = 0.0f, a3 = 0.0f;
    float state1[2] {};
    float state2[2] {};
    juce::dsp::LookupTableTransform<float> tanTable;
};
