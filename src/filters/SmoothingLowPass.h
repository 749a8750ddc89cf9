#pragma once

// A second-order Butterworth low-pass (Q = 1 / sqrt 2) over a control signal (a gain, a pan position,
// a modulation source), run in double precision. The smoothing cutoffs sit at 2 to 100 Hz, where
// single-precision coefficients put the poles so close to 1 that the filter's gain at DC misses 1 (a
// 20 Hz filter gains +0.86 dB at 96 kHz and -6 dB at 384 kHz) or the filter goes unstable. Used by the
// amp/pan stage, the modulation slots and the filter modes' units. Not designed, it passes the signal.
class SmoothingLowPass
{
public:
    void design (double sampleRate, double cutoff) noexcept;
    void makeInactive() noexcept { active = false; }
    void reset() noexcept { z1 = z2 = 0.0; }

    // Filters the samples in place.
    void process (float* samples, int numSamples) noexcept;

private:
    bool active = false;
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double z1 = 0.0, z2 = 0.0;
};
