/*
 * Painting is shared with the preset-strip subclass, which changes only idleAlpha and insetShare.
 * The background fills then strokes the outline path kept in the member, and the text goes through
 * drawPushText.
 */
#include "QvModule_CLAF_PushButton.h"
#include "QvModuleLookDrawing.h"
#include "editor/QvButtonDrawing.h"

void QvModule_CLAF_PushButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                     bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // Without an outline nothing is drawn, neither the fill nor the stroke.
    if (! QvButtonDrawing::outline (outlinePath, button))
        return;

    const auto onColour = button.findColour (juce::TextButton::buttonOnColourId);

    // The fill comes before the stroke so the stroke lies over the fill's edge.
    if (shouldDrawButtonAsDown || button.getToggleState())
    {
        g.setColour (onColour);
        g.fillPath (outlinePath);
    }

    // Hover wins over the idle colour. Away from the mouse the outline uses buttonColourId with
    // the alpha byte given at construction.
    g.setColour (shouldDrawButtonAsHighlighted ? onColour
                                               : button.findColour (juce::TextButton::buttonColourId).withAlpha (idleAlpha));
    g.strokePath (outlinePath, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void QvModule_CLAF_PushButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool,
                                               bool shouldDrawButtonAsDown)
{
    // The down flag or the toggle state picks the on text colour.
    const auto on = shouldDrawButtonAsDown || button.getToggleState();
    // insetShare reaches drawPushText, which, as the header says, keeps that share of the
    // text-area height free around a chevron.
    QvModuleLookDrawing::drawPushText (g, button,
                                       button.findColour (on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId),
                                       0.65f, insetShare);
}
