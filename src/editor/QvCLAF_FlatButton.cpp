/*
 * Paints the flat toggle and radio buttons. The background strokes the shared outline in a state
 * colour and adds a second stroke in a brightened on colour under the mouse. The text picks a
 * point height from a small table of captions and sets its colour from the toggle and hover state.
 * Both calls derive their geometry from the button itself, so they don't depend on each other's
 * order.
 */
#include "QvCLAF_FlatButton.h"
#include "QvButtonDrawing.h"

void QvCLAF_FlatButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // A disabled button draws at 30% of the colour's alpha.
    const auto colour = QvButtonDrawing::stateColour (backgroundColour, button, shouldDrawButtonAsHighlighted,
                                                      shouldDrawButtonAsDown, 0.3f);
    juce::Path outline;

    // Nothing is drawn for a button 1 pixel or less in either dimension.
    if (! QvButtonDrawing::outline (outline, button))
        return;

    g.setColour (colour);
    g.strokePath (outline, juce::PathStrokeType (1.0f));

    if (shouldDrawButtonAsHighlighted)
    {
        // Drawn over the first stroke at alpha 0xb3, so it blends with that stroke rather than
        // replacing it.
        g.setColour (button.findColour (juce::TextButton::buttonOnColourId).brighter (0.3f).withAlpha ((juce::uint8) 0xb3));
        g.strokePath (outline, juce::PathStrokeType (1.0f));
    }
}

float QvCLAF_FlatButton::textPointHeight (const juce::String& text, int textAreaHeight)
{
    auto k = 0.6f;

    // These captions get a larger factor than the default 0.6; any other text, including an empty
    // one, keeps 0.6.
    if (text == "FX1" || text == "FX2" || text == "FX1 > FX2" || text == "FX2 > FX1")
        k = 0.67f;
    else if (text == "Mod Depth" || text == "FX Type")
        k = 0.63f;
    else if (text == "Mode 1" || text == "Mode 2" || text == "Mode 3")
        k = 0.65f;

    // Truncated to a whole number: a 20-pixel area with k = 0.67 gives 13.4, so the result is 13.
    return (float) (int) (k * (float) textAreaHeight);
}

void QvCLAF_FlatButton::drawButtonText (juce::Graphics& g, juce::TextButton& button,
                                        bool shouldDrawButtonAsHighlighted, bool)
{
    const auto area = QvButtonDrawing::textArea (button);

    g.setFont (pointHeightFont ("Bold", textPointHeight (button.getButtonText(), area.getHeight())));

    // Toggle state takes precedence over hover, so a toggled button keeps its on text colour under
    // the mouse.
    if (button.getToggleState())
        g.setColour (button.findColour (juce::TextButton::textColourOnId));
    else if (shouldDrawButtonAsHighlighted)
        g.setColour (button.findColour (juce::TextButton::textColourOffId).brighter (0.3f));
    else
        g.setColour (button.findColour (juce::TextButton::textColourOffId));

    // Drawn on one line, which may be squeezed horizontally down to 30% before the text is cut.
    g.drawFittedText (button.getButtonText(), area, juce::Justification::centred, 1, 0.3f);
}
