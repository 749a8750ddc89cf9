#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <functional>

// The thirteen one-cycle shapes shared by every periodic modulator, by id 0..12. Each maps a phase x in
// [0, 1] to a level in [0, 1]. Modulators read them through small tables built once at construction.
namespace WaveShape
{
enum Id
{
    sin = 0, sinRev, tri, triRev, up, upC1, upC2, down, downC1, downC2, rectDown, rectUp, bias,
    numShapes
};

// Names under which the pages and icons show the shapes, by id.
extern const std::array<const char*, numShapes> names;

// Wave index of the LFO (and the resonator LFOs) 0..6 -> shape id; the LFO's index 7 is its
// sample-and-hold, which is no shape of the set.
extern const std::array<int, 7> lfoShapeIds;

// Per-step wave index of the step units 0..12 (the order of their pages' selector) -> shape id.
extern const std::array<int, 13> stepShapeIds;
} // namespace WaveShape

// The shape of an id; ids outside 1..12 give "Sin".
std::function<float (float)> makeWaveShape (int id);

// A shape sampled at N points over [0, 1] with one guard point, read with linear interpolation.
// Fixed storage, so reading it never touches the heap.
template <int N>
struct WaveShapeTable
{
    static_assert (N >= 2);

    void fill (const std::function<float (float)>& shape)
    {
        for (int i = 0; i < N; ++i)
            points[(size_t) i] = shape ((float) i / (float) (N - 1));

        points[(size_t) N] = points[(size_t) N - 1];
    }

    // The phase is clamped to [0, 1].
    float lookup (float phase) const noexcept
    {
        const auto position = juce::jlimit (0.0f, 1.0f, phase) * (float) (N - 1);
        const auto i = juce::jmin ((int) position, N - 1);
        const auto a = points[(size_t) i];
        return a + (points[(size_t) i + 1] - a) * (position - (float) i);
    }

    std::array<float, (size_t) N + 1> points {};
};
