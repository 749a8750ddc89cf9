/*
 * Paints a randomizer parameter label as a background fill with its text in bold, centred on one
 * line at 0.63 of the label height. textFont is static and gives the same font without needing a
 * look instance.
 */
#include "QvTarvex_CLAF_RndParamLabel.h"

juce::Font QvTarvex_CLAF_RndParamLabel::textFont (const juce::Label& label)
{
    return pointHeightFont ("Bold", 0.63f * (float) label.getHeight());
}

void QvTarvex_CLAF_RndParamLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    g.setFont (textFont (label));
    g.setColour (label.findColour (juce::Label::textColourId));
    g.drawFittedText (label.getText(), label.getLocalBounds(), juce::Justification::centred, 1, 0.3f);
}
