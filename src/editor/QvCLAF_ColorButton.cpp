/*
 * Paints the base-colour button's background as a radial gradient from its button colour at the
 * centre, fading outward, with a faint white rounded border on top.
 */
#include "QvCLAF_ColorButton.h"

void QvCLAF_ColorButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                               bool shouldDrawButtonAsHighlighted, bool)
{
    const auto bounds = button.getLocalBounds().toFloat();
    const auto w = bounds.getWidth(), h = bounds.getHeight();
    const auto off = button.findColour (juce::TextButton::buttonColourId);

    // The gradient's edge point sits at (0.5w, 1.1w), so on a square button the glow reaches 0.6w
    // below the centre; the centre brightens by 1.0 instead of 0.1 under the mouse.
    g.setGradientFill (juce::ColourGradient (off.brighter (shouldDrawButtonAsHighlighted ? 1.0f : 0.1f), 0.5f * w, 0.5f * h,
                                             off.brighter (0.1f).withAlpha ((juce::uint8) 0x08), 0.5f * w, 1.1f * w, true));
    g.fillRoundedRectangle (bounds, 4.0f);
    g.setColour (juce::Colour (0x4cffffff));
    g.drawRoundedRectangle (bounds, 4.0f, 1.0f);
}
