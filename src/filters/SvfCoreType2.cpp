/*
 * Keeps the per-channel coefficients and states of the Type2 zero-delay-feedback core. rateChanged
 * caches 2 x rate and 0.5 / rate, which updateCoefficients relies on, so the constructor calls it
 * before any cutoff is set.
 */
#include "SvfCoreType2.h"

SvfCoreType2::SvfCoreType2()
{
    rateChanged();
}

void SvfCoreType2::rateChanged() noexcept
{
    doubleRate = 2.0f * sampleRate;
    halfPeriod = 0.5f / sampleRate;
}

float SvfCoreType2::dampingFor (float r) noexcept
{
    // Example: r = 1 gives rho of about 0.9954 and damping 0.0046, which the floor lifts to 0.005;
    // r = 0 gives about 0.986.
    const auto rho = std::pow (0.985f * r + 0.01f, 0.92f);
    return juce::jmax (0.005f, 1.0f - rho);
}

void SvfCoreType2::setDamping (float d) noexcept
{
    damping = d;

    // norm depends on damping, so each channel's norm is recomputed from its kept g.
    for (auto& c : coefficients)
        c.norm = 1.0f / (1.0f + 2.0f * damping * c.g + c.g * c.g);
}

void SvfCoreType2::updateCoefficients (int channel, float hz) noexcept
{
    hz = juce::jmin (hz, maxCutoffRatio * sampleRate);
    auto& c = coefficients[channel];
    // doubleRate x halfPeriod is 1, so g reduces to tan (pi hz / rate).
    c.g = doubleRate * std::tan (juce::MathConstants<float>::twoPi * hz * halfPeriod) * halfPeriod;
    c.norm = 1.0f / (1.0f + 2.0f * damping * c.g + c.g * c.g);
}

void SvfCoreType2::clearStates() noexcept
{
    for (int ch = 0; ch < 2; ++ch)
        s1[ch] = s2[ch] = 0.0f;
}

void SvfCoreType2::flushStates() noexcept
{
    for (int ch = 0; ch < 2; ++ch)
    {
        flush (s1[ch]);
        flush (s2[ch]);
    }
}
