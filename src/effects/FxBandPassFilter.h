#pragma once

#include "shared_dsp/WaveShape.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

// A two-channel band-pass (a topology-preserving state-variable filter's band output) whose cutoff
// glides towards its target: it moves halfway in the glide time. The coefficients follow the glide
// every 32 samples, with the tangent taken from a table. After reset the cutoff glides up from 0 Hz.
class FxBandPassFilter
{
public:
    FxBandPassFilter();

    // The rate is taken as at least 1 kHz.
    void setSampleRate (double rate) noexcept;

    // x in 0..1 maps onto 0.015..0.48 s, 0.06 s at 0.5.
    void setGlideTime (float x) noexcept;

    // w = pi fc / fs, clamped to 0..1 rad.
    void setCoefficients (float cutoffHz, float k) noexcept;

    // Glides towards targetCutoff and filters n samples of the block's first two channels in place; a
    // damping k below 0.005 counts as 0.005.
    void process (const juce::dsp::AudioBlock<float>& block, float targetCutoff, float k, int n) noexcept;

    void reset() noexcept;

    float sampleRate = 1000.0f;
    float inverseSampleRate = 0.0f;
    float currentCutoff = 1000.0f;
    float smoothedCutoff = 0.0f;
    float glideSeconds = 0.025f;
    float a = 0.0f, b = 0.0f, c = 0.0f;

private:
    static constexpr int coefficientInterval = 32;

    std::array<std::array<float, 2>, 2> state {};   // [channel][integrator]
    WaveShapeTable<128> tangent;
};
