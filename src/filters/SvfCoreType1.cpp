/*
 * Keeps the per-channel coefficients and states of the Type1 trapezoidal core. A cutoff becomes a
 * table tangent of hz / rate, and a damping change re-derives every channel's coefficients from
 * the gain each one keeps.
 */
#include "SvfCoreType1.h"

SvfCoreType1::SvfCoreType1()
    : tanTable ([] (float x) { return std::tan (x); }, 0.0f, 1.0f, 128)
{
}

float SvfCoreType1::dampingFor (float r) noexcept
{
    // Example: r = 1 gives q = 0.998 and damping 0.004; r = 0 gives q = 0.13 and damping 1.74.
    const auto q = 0.868f * std::pow (r, 0.21f) + 0.13f;
    return juce::jmax (0.001f, 2.0f - 2.0f * q);
}

void SvfCoreType1::setDamping (float d) noexcept
{
    damping = d;

    for (auto& c : coefficients)
        setCoefficientsFor (c, c.g);
}

void SvfCoreType1::updateCoefficients (int channel, float hz) noexcept
{
    // hz / rate is clamped to 0..1, the tangent table's range.
    setCoefficientsFor (coefficients[channel], tanTable (juce::jlimit (0.0f, 1.0f, hz / sampleRate)));
}

void SvfCoreType1::clearStates() noexcept
{
    for (int ch = 0; ch < 2; ++ch)
        ic1eq[ch] = ic2eq[ch] = 0.0f;
}

void SvfCoreType1::flushStates() noexcept
{
    for (int ch = 0; ch < 2; ++ch)
    {
        flush (ic1eq[ch]);
        flush (ic2eq[ch]);
    }
}
