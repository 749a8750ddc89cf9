/*
 * Paints the step pages' flat push buttons with colours taken only from the button's on colour and
 * its two text colours; the background colour passed in is not used.
 */
#include "QvModule_CLAF_FlatPushButton.h"
#include "QvModuleLookDrawing.h"

void QvModule_CLAF_FlatPushButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto onColour = button.findColour (juce::TextButton::buttonOnColourId);
    const auto bounds = button.getLocalBounds();

    if (shouldDrawButtonAsDown)
    {
        // A pressed button is filled fully opaque in the on colour.
        g.setColour (onColour.withAlpha (1.0f));
        g.fillRect (bounds);
    }

    // The one-pixel outline is opaque under the mouse and 35 percent opaque otherwise.
    g.setColour (onColour.withAlpha (shouldDrawButtonAsHighlighted ? 1.0f : 0.35f));
    g.drawRect (bounds, 1);
}

void QvModule_CLAF_FlatPushButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool,
                                                   bool shouldDrawButtonAsDown)
{
    QvModuleLookDrawing::drawPushText (g, button,
                                       button.findColour (shouldDrawButtonAsDown ? juce::TextButton::textColourOnId
                                                                                 : juce::TextButton::textColourOffId),
                                       0.85f, 0.15f);
}
