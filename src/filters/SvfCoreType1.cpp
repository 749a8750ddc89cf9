#include "SvfCoreType1.h"

SvfCoreType1::SvfCoreType1()
    : tanTable ([] (float x) { return std::tan (x); }, 0.0f, 1.0f, 128)
{
}

void SvfCoreType1::mapResonance (float r) noexcept
{
    const auto q = 0.868f * std::pow (r, 0.21f) + 0.13f;
    damping = juce::jmax (0.001f, 2.0f - 2.0f * q);
}

void SvfCoreType1::updateCoefficients (int channel, float hz) noexcept
{
    const auto g = tanTable (juce::jlimit (0.0f, 1.0f, hz / sampleRate));
    auto& c = coefficients[channel];
    c.a1 = 1.0f / (1.0f + g * (g + damping));
    c.a2 = g * c.a1;
    c.a3 = g * c.a2;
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
