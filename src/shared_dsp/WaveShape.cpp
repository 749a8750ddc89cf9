/*
 * Defines the shape tables declared in the header and builds each shape as a stateless lambda of
 * the phase. makeWaveShape switches on the id and has no case for sin, so sin and any out-of-range
 * id take the default branch, which clamps bell to 0..1.
 */
#include "WaveShape.h"

#include <cmath>

namespace WaveShape
{
// Indexed by Id, so the order here must follow the enum.
const std::array<const char*, numShapes> names { "Sin", "SinRev", "Tri", "TriRev", "Up", "UpC1", "UpC2",
                                                 "Down", "DownC1", "DownC2", "RectDown", "RectUp", "Bias" };

// Seven entries, for the LFO's wave indices 0..6 in that order.
const std::array<int, 7> lfoShapeIds { sin, tri, up, down, upC1, downC1, rectDown };

const std::array<int, 13> stepShapeIds { sin, sinRev, tri, triRev, up, down, upC1,
                                         downC1, upC2, downC2, rectUp, rectDown, bias };
} // namespace WaveShape

namespace
{
// A raised bell: 0 at the ends of the cycle, 1 in its middle. The constants are the single-precision
// values of 2 pi and 4 pi.
float bell (float t) noexcept
{
    // Worked numbers: t = 0 gives 0.46 - 0.5 + 0.04 = 0, and t = 0.5 gives 0.46 + 0.5 + 0.04 = 1.
    // Both cosines repeat every 1 in t, so bell needs no wrapping.
    return 0.46f - 0.5f * std::cos (6.28318548f * t) + 0.04f * std::cos (12.566371f * t);
}

float triangle (float t) noexcept
{
    const auto u = 2.0f * t;
    // Peaks at 1 when t = 0.5. It is not periodic, so callers must keep t in 0..1.
    return u <= 1.0f ? u : 2.0f - u;
}
} // namespace

std::function<float (float)> makeWaveShape (int id)
{
    using namespace WaveShape;

    switch (id)
    {
        // Since bell repeats every 1, shifting by half a cycle needs no wrap here.
        case sinRev:   return [] (float x) { return bell (x + 0.5f); };
        case tri:      return [] (float x) { return triangle (x); };
        // Unlike bell, triangle must be wrapped back into 0..1. So x = 0 gives triangle (0.5) = 1,
        // and x = 0.5 gives t = 0, which is 0.
        case triRev:   return [] (float x)
                       {
                           auto t = x + 0.5f;
                           if (t >= 1.0f)
                               t -= 1.0f;
                           return triangle (t);
                       };
        case up:       return [] (float x) { return x; };
        case upC1:     return [] (float x) { return x * x * x * x; };
        case upC2:     return [] (float x) { return std::pow (x, 0.25f); };
        case down:     return [] (float x) { return 1.0f - x; };
        case downC1:   return [] (float x) { return 1.0f - std::pow (x, 0.25f); };
        case downC2:   return [] (float x) { return 1.0f - x * x * x * x; };
        // At 0.5 exactly, rectDown gives 1 and rectUp gives 0, so the two are complements at every
        // x.
        case rectDown: return [] (float x) { return x <= 0.5f ? 1.0f : 0.0f; };
        case rectUp:   return [] (float x) { return x > 0.5f ? 1.0f : 0.0f; };
        case bias:     return [] (float) { return 1.0f; };
        // jlimit keeps bell's float rounding near the ends inside 0..1.
        default:       return [] (float x) { return juce::jlimit (0.0f, 1.0f, bell (x)); };
    }
}
