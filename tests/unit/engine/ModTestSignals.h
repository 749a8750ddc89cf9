#pragma once

#include <cmath>
#include <vector>

namespace qvtest
{
// The amplitude of the component at frequency hz in samples [from, from + count).
inline double toneAmplitude (const std::vector<float>& x, size_t from, size_t count, double hz, double sampleRate)
{
    const auto w = 2.0 * M_PI * hz / sampleRate;
    double re = 0.0, im = 0.0;

    for (size_t i = 0; i < count; ++i)
    {
        re += x[from + i] * std::cos (w * (double) i);
        im -= x[from + i] * std::sin (w * (double) i);
    }

    return 2.0 * std::sqrt (re * re + im * im) / (double) count;
}

// Indices at which a rising ramp falls back (its wraps).
inline std::vector<size_t> wrapIndices (const std::vector<float>& x, size_t from = 1)
{
    std::vector<size_t> wraps;

    for (size_t i = std::max<size_t> (from, 1); i < x.size(); ++i)
        if (x[i] < x[i - 1] - 0.5f)
            wraps.push_back (i);

    return wraps;
}
} // namespace qvtest
