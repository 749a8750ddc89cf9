#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>

// The arithmetic every panel lays out with: fractions of the current size as single-precision
// products, truncated toward zero (or rounded to the nearest, halves to even, where a panel says so),
// and rectangles that never get a negative width or height.
namespace QvLayoutMath
{
inline int trunc (float x) noexcept
{
    return (int) x;
}

inline int nearest (float x) noexcept
{
    return (int) std::nearbyint (x);
}

inline juce::Rectangle<int> rect (int x, int y, int width, int height) noexcept
{
    return { x, y, juce::jmax (0, width), juce::jmax (0, height) };
}

// The rectangle less n pixels on every side.
inline juce::Rectangle<int> inset (juce::Rectangle<int> r, int n) noexcept
{
    return rect (r.getX() + n, r.getY() + n, r.getWidth() - 2 * n, r.getHeight() - 2 * n);
}
} // namespace QvLayoutMath
