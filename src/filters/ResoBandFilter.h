#pragma once

#include "TptBandPass.h"
#include "shared_dsp/BlockRamp.h"

// One of the resonator's three band-pass resonators, run on the mode's 2x-oversampled stereo block.
//
// The normalised centre (knob plus per-sample modulation, each host-rate value serving two oversampled
// samples, clamped to 0..1) glides exponentially; every 32 samples the coefficients follow it at
// f = 32 x (18000 / 32)^centre Hz. The gain is computed from the host rate while the filter runs at twice
// that rate, so the band really sits at 2 f (64 Hz to the top of the band); the tangent's argument is
// held to 1 radian. Resonance r sets the damping 2 - 2 (0.1 + 0.892 sqrt (r)), 1.8 down to 0.016.
//
// Audio thread only; the owning mode hands in the knob values per block.
class ResoBandFilter
{
public:
    void prepare (double hostRate) noexcept;
    void reset() noexcept;

    void setCutoff (float value) noexcept { cutoff = value; }

    // From "reso_cfsmooth": 8.25 to 33 ms over the lower half, 33 ms at the centre, up to 528 ms.
    void setGlideTime (float value) noexcept;
    void setSmoothingRateFactor (float factor) noexcept { smoothingRateFactor = factor; }

    // Filters both channels of input into output (which may be the same block) for count oversampled
    // samples; modulation holds count / 2 host-rate values. The resonance is the span of the mode's
    // ramp across the block (BlockRamp.h); while it moves, the coefficients follow it at every sample.
    void process (const juce::dsp::AudioBlock<const float>& input, const juce::dsp::AudioBlock<float>& output,
                  const float* modulation, BlockRampSpan resonance, int count) noexcept;

    // The coefficients for a normalised centre and a damping term l (k = 2 - 2 l).
    void setCoefficients (float normalisedCutoff, float damping) noexcept;

    float getGlideTime() const noexcept { return glideTime; }
    float getGlidedCutoff() const noexcept { return cutoffGlide; }

    static float glideTimeFor (float value) noexcept;

private:
    float sampleRate = 44100.0f;
    float smoothingRateFactor = 1.0f;
    float cutoff = 0.5f;
    float k = 1.8f;
    float cutoffGlide = 0.0f;
    float glideCoefficient = 0.0f;
    float glideTime = 0.015f;
    TptBandPass filter;
};
