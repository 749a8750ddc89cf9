/*
 * Paints flat text toggles: the background is drawn by the shared flat-cell helper, and the text
 * is fitted into the button's text area in the helper's flat text colour.
 */
#include "QvModule_CLAF_FlatButton.h"
#include "QvModuleLookDrawing.h"
#include "editor/QvButtonDrawing.h"

void QvModule_CLAF_FlatButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                                     bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    QvModuleLookDrawing::drawFlatCell (g, button, backgroundColour, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown, 0x7f);
}

void QvModule_CLAF_FlatButton::drawButtonText (juce::Graphics& g, juce::TextButton& button,
                                               bool shouldDrawButtonAsHighlighted, bool)
{
    const auto area = QvButtonDrawing::textArea (button);
    // Font height is 70 percent of the text area height, truncated: an area 20 high gives 14.
    g.setFont (pointHeightFont ("Robot Bold", (float) (int) (0.7f * (float) area.getHeight())));
    g.setColour (QvModuleLookDrawing::flatTextColour (button, shouldDrawButtonAsHighlighted));
    QvModuleLookDrawing::drawFitted (g, button.getButtonText(), area);
}
