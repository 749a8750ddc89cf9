/*
 * Paints the framed toggle. The background fills the full bounds dark, draws an inset face in the
 * on or off colour, and stores both rectangles. The text call then centres the caption in the
 * stored face. This means drawButtonText relies on drawButtonBackground having just run for the
 * same button.
 */
#include "QvCLAF_FlatButton2.h"

float QvCLAF_FlatButton2::faceInset (float buttonHeight) noexcept
{
    // 9% of the height, at least 1: a 30-pixel button gets 2.7, and a 10-pixel one gets 1.
    return juce::jmax (0.09f * buttonHeight, 1.0f);
}

void QvCLAF_FlatButton2::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                               bool shouldDrawButtonAsHighlighted, bool)
{
    bounds = button.getLocalBounds().toFloat();
    const auto t = faceInset (bounds.getHeight());
    // The face shrinks by t on every side: with t = 2.7 on a 100 × 30 button, it is 94.6 × 24.6 at
    // (2.7, 2.7), and its sizes are clamped at zero for tiny buttons.
    innerBounds = { bounds.getX() + t, bounds.getY() + t,
                    juce::jmax (0.0f, bounds.getWidth() - 2.0f * t), juce::jmax (0.0f, bounds.getHeight() - 2.0f * t) };

    const auto on = button.getToggleState();
    const auto textOn = button.findColour (juce::TextButton::textColourOnId);

    g.setColour (juce::Colour (0xff050505));
    g.fillRoundedRectangle (bounds, 4.0f);
    g.setColour (juce::Colour (0x11ffffff));
    g.drawRoundedRectangle (bounds, 4.0f, 1.0f);

    g.setColour (button.findColour (on ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId));
    g.fillRoundedRectangle (innerBounds, 4.0f);
    // The face border is a tinted on text colour when the button is on, and a faint white line
    // when it is off.
    g.setColour (on ? textOn.brighter (0.18f).withAlpha ((juce::uint8) 0x61) : juce::Colour (0x19ffffff));
    g.drawRoundedRectangle (innerBounds, 4.0f, 1.0f);

    if (shouldDrawButtonAsHighlighted)
    {
        // Hover draws over the face border rather than replacing it.
        g.setColour (textOn.brighter (0.2f).withAlpha ((juce::uint8) 0x99));
        g.drawRoundedRectangle (innerBounds, 4.0f, 1.0f);
    }
}

void QvCLAF_FlatButton2::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // One pixel is trimmed off the top, then the edges are rounded to the nearest pixel for
    // drawFittedText.
    const auto area = innerBounds.withTrimmedTop (1.0f).toNearestIntEdges();

    // The point height follows the face rather than the whole button: 52% of 24.6 is about 12.8.
    g.setFont (pointHeightFont ("Bold", 0.52f * innerBounds.getHeight()));
    g.setColour (button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                            : juce::TextButton::textColourOffId));
    g.drawFittedText (button.getButtonText(), area, juce::Justification::centred, 1, 0.3f);
}
