#pragma once

#include <cmath>

// The two value curves shared by every DSP block and panel, so that a knob and the sound it drives
// compute identical numbers. Both are pure, allocate nothing and may run on any thread.
// Neither clamps: an x outside 0..1 extrapolates along the curve.

// (20^x - 1) / 19: maps 0..1 onto 0..1, slow at first and steep towards 1 (times, amounts, depths).
inline float curveExp20 (float x) noexcept
{
    return (std::exp (std::log (20.0f) * x) - 1.0f) / 19.0f;
}

// lo * (hi / lo)^x: equal steps of x give equal ratios (frequencies, rates). lo and hi must be > 0.
inline float curveLogRange (float x, float lo, float hi) noexcept
{
    return std::exp (std::log (lo) + (std::log (hi) - std::log (lo)) * x);
}
