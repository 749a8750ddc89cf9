/*
 * Paints the randomizer's push buttons. The background stores the button's bounds, and the text
 * call uses them for both its font size and its layout. The text must therefore follow the
 * background for the same button.
 */
#include "QvCLAF_FlatPushButton.h"

void QvCLAF_FlatPushButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                  bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    bounds = button.getLocalBounds();
    const auto onColour = button.findColour (juce::TextButton::buttonOnColourId);

    // When pressed, the whole area is filled in the on colour; at rest, only a 1-pixel outline in
    // the button colour is drawn.
    if (shouldDrawButtonAsDown)
    {
        g.setColour (onColour);
        g.fillRect (bounds);
    }
    else
    {
        g.setColour (button.findColour (juce::TextButton::buttonColourId));
        g.drawRect (bounds, 1);
    }

    // Hover adds an on-colour frame on top; on a pressed button it matches the fill, so no
    // separate frame shows.
    if (shouldDrawButtonAsHighlighted)
    {
        g.setColour (onColour);
        g.drawRect (bounds, 1);
    }
}

void QvCLAF_FlatPushButton::drawButtonText (juce::Graphics& g, juce::TextButton& button,
                                            bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // 65% of the stored height: a 20-pixel button gives a point height of 13.
    g.setFont (pointHeightFont ("Bold", 0.65f * (float) bounds.getHeight()));

    if (shouldDrawButtonAsDown)
        g.setColour (button.findColour (juce::TextButton::textColourOnId));
    else if (shouldDrawButtonAsHighlighted)
        g.setColour (button.findColour (juce::TextButton::textColourOffId).brighter (0.3f));
    else
        g.setColour (button.findColour (juce::TextButton::textColourOffId));

    g.drawFittedText (button.getButtonText(), bounds, juce::Justification::centred, 1, 0.3f);
}
