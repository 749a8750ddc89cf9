/*
 * Draws the tooltip strip's text in the "Bold" face, one line squeezed to fit, at a height set by
 * the label's own height.
 */
#include "QvCLAF_TooltipLabel.h"

juce::Font QvCLAF_TooltipLabel::textFont (const juce::Label& label)
{
    // Height is 80% of the label's, rounded to whole points: a 25-pixel label gives 20.
    return pointHeightFont ("Bold", (float) juce::roundToInt (0.8f * (float) label.getHeight()));
}

void QvCLAF_TooltipLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    g.setFont (textFont (label));
    g.setColour (label.findColour (juce::Label::textColourId));
    g.drawFittedText (label.getText(), label.getLocalBounds().reduced (1), label.getJustificationType(), 1, 0.1f);
}

juce::Font QvCLAF_TooltipLabel::getLabelFont (juce::Label& label)
{
    return label.getFont();
}
