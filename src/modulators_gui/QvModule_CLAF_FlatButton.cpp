#include "QvModule_CLAF_FlatButton.h"
#include "QvModuleLookDrawing.h"
#include "editor/QvButtonDrawing.h"

void QvModule_CLAF_FlatButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                                     bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    g.fillAll (juce::Colour (0xff000000));
    juce::Path outline;

    if (! QvButtonDrawing::outline (outline, button))
        return;

    g.setColour (QvButtonDrawing::stateColour (backgroundColour, button, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown, 0.5f));
    g.fillPath (outline);

    if (shouldDrawButtonAsHighlighted)
    {
        g.setColour (button.findColour (juce::TextButton::buttonOnColourId).withAlpha ((juce::uint8) 0x7f));
        g.strokePath (outline, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }
}

void QvModule_CLAF_FlatButton::drawButtonText (juce::Graphics& g, juce::TextButton& button,
                                               bool shouldDrawButtonAsHighlighted, bool)
{
    const auto area = QvButtonDrawing::textArea (button);
    g.setFont (pointHeightFont ("Robot Bold", (float) (int) (0.7f * (float) area.getHeight())));
    g.setColour (QvModuleLookDrawing::flatTextColour (button, shouldDrawButtonAsHighlighted));
    QvModuleLookDrawing::drawFitted (g, button.getButtonText(), area);
}
