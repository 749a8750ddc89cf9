/*
 * Draws the toggle as a square filled in the on or off colour with a two-layer 1-pixel border, and
 * its label in the matching text colour. Both calls ignore the pressed state.
 */
#include "QvCLAF_ModExpButton.h"

void QvCLAF_ModExpButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                bool shouldDrawButtonAsHighlighted, bool)
{
    const auto bounds = button.getLocalBounds();
    const auto onColour = button.findColour (juce::TextButton::buttonOnColourId);

    if (button.getToggleState())
    {
        g.setColour (onColour);
        g.fillRect (bounds);
    }
    else
    {
        g.fillAll (button.findColour (juce::TextButton::buttonColourId));
    }

    // A fixed dark line is drawn first, then the on colour over the same pixels at alpha 0x4a, or
    // 0xd4 while hovered.
    g.setColour (juce::Colour (0xff313131));
    g.drawRect (bounds, 1);
    g.setColour (onColour.withAlpha ((juce::uint8) (shouldDrawButtonAsHighlighted ? 0xd4 : 0x4a)));
    g.drawRect (bounds, 1);
}

void QvCLAF_ModExpButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setColour (button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                            : juce::TextButton::textColourOffId));
    // The font is 60% of the button height; the text may shrink horizontally to 30% before being
    // cut to one line.
    g.setFont (juce::Font ("Bold", 0.6f * (float) button.getHeight(), juce::Font::bold));
    g.drawFittedText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, 1, 0.3f);
}
