#pragma once

#include "SvfCoreFrame.h"

// The "Type1" core of the state-variable filter mode: a trapezoidal state-variable filter whose gain is
// tan (f / host rate), without the factor pi. Run at twice the host rate that puts its corner near
// 0.64 f, and its damping goes down to 0.004, so its resonance is sharp.
class SvfCoreType1 : public SvfCoreFrame<SvfCoreType1>
{
public:
    SvfCoreType1();

private:
    friend class SvfCoreFrame<SvfCoreType1>;

    struct Coefficients
    {
        float g = 0.0f, a1 = 1.0f, a2 = 0.0f, a3 = 0.0f;
    };

    void setCoefficientsFor (Coefficients& c, float g) const noexcept
    {
        c.g = g;
        c.a1 = 1.0f / (1.0f + g * (g + damping));
        c.a2 = g * c.a1;
        c.a3 = g * c.a2;
    }

    void rateChanged() noexcept {}
    static float dampingFor (float r) noexcept;
    void setDamping (float d) noexcept;
    void updateCoefficients (int channel, float hz) noexcept;
    void clearStates() noexcept;
    void flushStates() noexcept;

    SvfOutputs tick (int channel, float x) noexcept
    {
        const auto& c = coefficients[channel];
        auto& ic1 = ic1eq[channel];
        auto& ic2 = ic2eq[channel];
        const auto d = x - ic2;
        const auto band = c.a1 * ic1 + c.a2 * d;
        const auto low = ic2 + c.a2 * ic1 + c.a3 * d;
        ic1 = 2.0f * band - ic1;
        ic2 = 2.0f * low - ic2;
        return { low, band, x - damping * band - low };
    }

    float ic1eq[2] {};
    float ic2eq[2] {};
    Coefficients coefficients[2];
    float damping = 1.74f;
    juce::dsp::LookupTableTransform<float> tanTable;
};
