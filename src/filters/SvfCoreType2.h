#pragma once

#include "SvfCoreFrame.h"

// The "Type2" core of the state-variable filter mode: a zero-delay-feedback state-variable filter with
// the gain tan (pi f / host rate). Run at twice the host rate that puts its corner near 2 f, and its
// damping stops at 0.005, so its resonance is gentler than Type1's.
//
// The cutoff range reaches 20065 Hz, which is 0.455 of 44.1 kHz; at lower host rates that would put
// pi f / rate past pi / 2, where the tangent turns negative or huge and the filter blows up. Every
// cutoff is therefore held at or below 0.455 x the host rate, which changes nothing at 44.1 kHz and up.
class SvfCoreType2 : public SvfCoreFrame<SvfCoreType2>
{
public:
    SvfCoreType2();

    static constexpr float maxCutoffRatio = 0.455f;

private:
    friend class SvfCoreFrame<SvfCoreType2>;

    struct Coefficients
    {
        float g = 0.0f, norm = 1.0f;
    };

    void rateChanged() noexcept;
    static float dampingFor (float r) noexcept;
    void setDamping (float d) noexcept;
    void updateCoefficients (int channel, float hz) noexcept;
    void clearStates() noexcept;
    void flushStates() noexcept;

    SvfOutputs tick (int channel, float x) noexcept
    {
        const auto& c = coefficients[channel];
        auto& state1 = s1[channel];
        auto& state2 = s2[channel];
        const auto high = (x - 2.0f * damping * state1 - c.g * state1 - state2) * c.norm;
        const auto band = c.g * high + state1;
        state1 = c.g * high + band;
        const auto low = c.g * band + state2;
        state2 = c.g * band + low;
        return { low, band, high };
    }

    float doubleRate = 2.0f * 44100.0f;
    float halfPeriod = 0.5f / 44100.0f;
    float s1[2] {};
    float s2[2] {};
    Coefficients coefficients[2];
    float damping = 1.0f;
};
