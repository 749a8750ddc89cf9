/*
 * design builds bilinear Butterworth low-pass coefficients, and process runs them in transposed
 * direct form II, keeping both states in double between calls.
 */
#include "SmoothingLowPass.h"

#include <juce_core/juce_core.h>

void SmoothingLowPass::design (double sampleRate, double cutoff) noexcept
{
    // n is the prewarped cotangent of the corner: a cutoff of a quarter of the rate gives n = 1
    // and c = 1 / (2 + sqrt 2), about 0.293.
    const auto n = 1.0 / std::tan (juce::MathConstants<double>::pi * cutoff / sampleRate);
    const auto nSquared = n * n;
    const auto c = 1.0 / (1.0 + juce::MathConstants<double>::sqrt2 * n + nSquared);

    b0 = c;
    b1 = 2.0 * c;
    b2 = c;
    a1 = 2.0 * c * (1.0 - nSquared);
    a2 = c * (1.0 - juce::MathConstants<double>::sqrt2 * n + nSquared);
}

void SmoothingLowPass::process (float* samples, int numSamples) noexcept
{
    auto s1 = z1, s2 = z2;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto x = (double) samples[i];
        const auto y = b0 * x + s1;
        s1 = b1 * x - a1 * y + s2;
        s2 = b2 * x - a2 * y;
        samples[i] = (float) y;
    }

    // Keeps a decayed state off denormal numbers.
    z1 = std::abs (s1) < 1.0e-30 ? 0.0 : s1;
    z2 = std::abs (s2) < 1.0e-30 ? 0.0 : s2;
}
