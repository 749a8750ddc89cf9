/*
 * Paints the power symbol from the button's size. It draws a broken ring and a vertical bar, both
 * filled in the on colour when toggled on and in the off colour otherwise, and adds a frame while
 * hovered.
 */
#include "QvCLAF_PowerButton.h"

void QvCLAF_PowerButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                               bool shouldDrawButtonAsHighlighted, bool)
{
    const auto w = (float) button.getWidth(), h = (float) button.getHeight();
    const auto pi = juce::MathConstants<float>::pi;
    const auto onColour = button.findColour (juce::TextButton::buttonOnColourId);

    g.setColour (button.getToggleState() ? onColour : button.findColour (juce::TextButton::buttonColourId));

    // The ring leaves a 72-degree gap at the top for the bar.
    juce::Path ring;
    // The ring's square is 0.9 of the width and centred vertically; its hole is 69% of the radius.
    ring.addPieSegment (0.05f * w, 0.5f * h - 0.45f * w, 0.9f * w, 0.9f * w, 0.2f * pi, 1.8f * pi, 0.69f);
    ring.closeSubPath();
    g.fillPath (ring);

    const auto v = (int) (0.447f * w);
    const auto u = (int) (0.45f * h);
    // The bar keeps 44.7% of the width free on each side and runs from the top to 55% of the
    // height; a 40 x 40 button gives x 17, width 6 and height 22.
    g.fillRoundedRectangle ((float) v, 0.0f, w - 2.0f * (float) v, h - (float) u, 3.0f);

    if (shouldDrawButtonAsHighlighted)
    {
        g.setColour (onColour.withAlpha ((juce::uint8) 0xb3));
        g.drawRect (button.getLocalBounds(), 1);
    }
}
