/*
 * The background keeps its outline in the member path and strokes it. The text is drawn at a size
 * derived from the text area's height.
 */
#include "QvModule_CLAF_MPE_SyncButton.h"
#include "QvModuleLookDrawing.h"
#include "editor/QvButtonDrawing.h"

void QvModule_CLAF_MPE_SyncButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                         bool shouldDrawButtonAsHighlighted, bool)
{
    // When QvButtonDrawing::outline returns false, no frame is drawn.
    if (! QvButtonDrawing::outline (outlinePath, button))
        return;

    // Hover or toggle picks the on colour for the outline; the down flag is ignored here.
    const auto lit = shouldDrawButtonAsHighlighted || button.getToggleState();
    g.setColour (button.findColour (lit ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId));
    g.strokePath (outlinePath, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void QvModule_CLAF_MPE_SyncButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool,
                                                   bool shouldDrawButtonAsDown)
{
    const auto area = QvButtonDrawing::textArea (button);
    // The point height is 65% of the text area's height, truncated to a whole number: a 20-pixel
    // area gives 13.
    g.setFont (g.getCurrentFont().withPointHeight ((float) (int) (0.65f * (float) area.getHeight())));
    // The text colour follows the down flag, while the outline follows the hover flag.
    const auto on = shouldDrawButtonAsDown || button.getToggleState();
    g.setColour (button.findColour (on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId));
    QvModuleLookDrawing::drawFitted (g, button.getButtonText(), area);
}
