#pragma once

// Measures of a picture taken from the editor or a component, for checks that compare areas rather
// than single pixels.
#include <juce_graphics/juce_graphics.h>

namespace qvtest
{
// The mean red, green and blue of an area of a picture (opaque).
inline juce::Colour meanColour (const juce::Image& image, juce::Rectangle<int> area)
{
    double r = 0, g = 0, b = 0;
    const auto n = (double) area.getWidth() * area.getHeight();

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            r += c.getRed();
            g += c.getGreen();
            b += c.getBlue();
        }

    return juce::Colour ((juce::uint8) (r / n), (juce::uint8) (g / n), (juce::uint8) (b / n));
}
} // namespace qvtest
