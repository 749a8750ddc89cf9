#pragma once

// Laws the filter-mode tests compute their expectations from, shared by the unit and host tests.
#include <juce_core/juce_core.h>

#include <cmath>

namespace qvtest
{
// The gain of a linear-interpolated table of sqrt over 0..1 with the given number of points, as the
// morph, pan and balance laws use (128 points) and the amp stage's pan (256 points).
inline double tabulatedSqrt (double x, int points = 128)
{
    const auto position = juce::jlimit (0.0, 1.0, x) * (points - 1);
    const auto i = std::min ((int) position, points - 2);
    const auto a = std::sqrt ((double) i / (points - 1));
    const auto b = std::sqrt ((double) (i + 1) / (points - 1));
    return a + (b - a) * (position - i);
}

// Small-signal gain of the sine drive at a "svf_drive" value: 2 sin (0.5 k x) / sin (clamp k) -> k / sin (clamp k),
// with k = pi / 10 x (29 d^2 + 1).
inline double sineDriveGain (double drive)
{
    const auto k = 0.31415927 * (29.0 * drive * drive + 1.0);
    return k / std::sin (juce::jlimit (0.01, 1.5707964, k));
}
} // namespace qvtest
