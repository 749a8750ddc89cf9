#pragma once

// A second-order Butterworth low-pass (Q = 1 / sqrt 2) run in double precision, for smoothing control
// signals (modulation, gains) at a few to a hundred hertz. In single precision the poles of so low a
// cutoff sit so close to 1 that the gain at DC lands anywhere between 0.3 and 1.5, or the filter blows
// up, depending on the sample rate. Audio thread only, apart from design in prepare.
class SmoothingLowPass
{
public:
    void design (double sampleRate, double cutoff) noexcept;
    void reset() noexcept { z1 = z2 = 0.0; }

    // Filters the samples in place.
    void process (float* samples, int numSamples) noexcept;

private:
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double z1 = 0.0, z2 = 0.0;
};
