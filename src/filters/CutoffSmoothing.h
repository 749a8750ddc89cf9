#pragma once

#include <cmath>

// The cutoff glide time in seconds from a smoothing knob 0..1, shared by the state-variable filter and
// the ladder: 6 to 30 ms over the lower half, 30 ms at the centre, then 30 to 480 ms along a power curve
// whose exponent each filter chooses. The law is continuous at the centre.
inline float cutoffSmoothingSeconds (float v, float upperExponent) noexcept
{
    if (v > 0.5f)
        return 0.45f * std::pow (2.0f * (v - 0.5f), upperExponent) + 0.03f;

    if (v < 0.5f)
        return 0.024f * 2.0f * v + 0.006f;

    return 0.03f;
}

// 2^octaves, exactly 1 for no offset.
inline float octaveFactor (float octaves) noexcept
{
    if (octaves > 0.0f)
        return std::pow (2.0f, octaves);

    if (octaves < 0.0f)
        return std::pow (0.5f, -octaves);

    return 1.0f;
}
