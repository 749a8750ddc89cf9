/*
 * The step on/off cells fill a rounded rectangle of radius 3 over the whole bounds, in the on
 * colour while toggled. drawButtonText draws nothing, so the button's text is never shown.
 */
#include "QvModule_CLAF_StepOnOffButton.h"

void QvModule_CLAF_StepOnOffButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                          bool, bool)
{
    g.setColour (button.findColour (button.getToggleState() ? juce::TextButton::buttonOnColourId
                                                            : juce::TextButton::buttonColourId));
    g.fillRoundedRectangle (button.getLocalBounds().toFloat(), 3.0f);
}

void QvModule_CLAF_StepOnOffButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool)
{
}
