/*
 * The sequence-direction buttons fill and stroke an outline rebuilt on each paint, and their text
 * is drawn through drawToggleText at scale 0.7.
 */
#include "QvModule_CLAF_SeqDirButton.h"
#include "QvModuleLookDrawing.h"
#include "editor/QvButtonDrawing.h"

void QvModule_CLAF_SeqDirButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                                       bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // The path is a local rebuilt on every paint, not a cached member.
    juce::Path outline;

    if (! QvButtonDrawing::outline (outline, button))
        return;

    // stateColour receives the background colour, both state flags and 0.5.
    g.setColour (QvButtonDrawing::stateColour (backgroundColour, button, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown, 0.5f));
    g.fillPath (outline);
    // The outline is the on colour at 0.7 alpha under the mouse and 0.33 otherwise.
    g.setColour (button.findColour (juce::TextButton::buttonOnColourId).withAlpha (shouldDrawButtonAsHighlighted ? 0.7f : 0.33f));
    g.strokePath (outline, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void QvModule_CLAF_SeqDirButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    QvModuleLookDrawing::drawToggleText (g, button, 0.7f);
}
