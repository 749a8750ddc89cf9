#include "QvCLAF_FlatButton.h"

void QvCLAF_FlatButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto alphaFactor = button.isEnabled() ? 1.0f : 0.3f;
    const auto saturationFactor = button.hasKeyboardFocus (true) ? 1.3f : 1.0f;

    auto colour = backgroundColour.withMultipliedSaturation (saturationFactor).withMultipliedAlpha (alphaFactor);

    if (shouldDrawButtonAsDown)
        colour = colour.contrasting (0.2f);
    else if (shouldDrawButtonAsHighlighted)
        colour = colour.contrasting (0.1f);

    const auto width = button.getWidth(), height = button.getHeight();

    if (width - 1 <= 0 || height - 1 <= 0)
        return;

    const auto left = button.isConnectedOnLeft(), right = button.isConnectedOnRight();
    const auto top = button.isConnectedOnTop(), bottom = button.isConnectedOnBottom();

    juce::Path outline;
    outline.addRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, 4.0f, 4.0f,
                                 ! (left || top), ! (right || top), ! (left || bottom), ! (right || bottom));

    g.setColour (colour);
    g.strokePath (outline, juce::PathStrokeType (1.0f));

    if (shouldDrawButtonAsHighlighted)
    {
        g.setColour (button.findColour (juce::TextButton::buttonOnColourId).brighter (0.3f).withAlpha ((juce::uint8) 0xb3));
        g.strokePath (outline, juce::PathStrokeType (1.0f));
    }
}

float QvCLAF_FlatButton::textPointHeight (const juce::String& text, int textAreaHeight)
{
    auto k = 0.6f;

    if (text == "FX1" || text == "FX2" || text == "FX1 > FX2" || text == "FX2 > FX1")
        k = 0.67f;
    else if (text == "Mod Depth" || text == "FX Type")
        k = 0.63f;
    else if (text == "Mode 1" || text == "Mode 2" || text == "Mode 3")
        k = 0.65f;

    return (float) (int) (k * (float) textAreaHeight);
}

void QvCLAF_FlatButton::drawButtonText (juce::Graphics& g, juce::TextButton& button,
                                        bool shouldDrawButtonAsHighlighted, bool)
{
    const juce::Rectangle<int> area (2, 1, juce::jmax (button.getWidth() - 4, 0), juce::jmax (button.getHeight() - 2, 0));

    g.setFont (pointHeightFont ("Bold", textPointHeight (button.getButtonText(), area.getHeight())));

    if (button.getToggleState())
        g.setColour (button.findColour (juce::TextButton::textColourOnId));
    else if (shouldDrawButtonAsHighlighted)
        g.setColour (button.findColour (juce::TextButton::textColourOffId).brighter (0.3f));
    else
        g.setColour (button.findColour (juce::TextButton::textColourOffId));

    g.drawFittedText (button.getButtonText(), area, juce::Justification::centred, 1, 0.3f);
}
