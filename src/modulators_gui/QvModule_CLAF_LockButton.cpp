/*
 * Lock toggles paint nothing behind the text, so the text alone, drawn at scale 1.3, shows the
 * state.
 */
#include "QvModule_CLAF_LockButton.h"
#include "QvModuleLookDrawing.h"

void QvModule_CLAF_LockButton::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool)
{
}

void QvModule_CLAF_LockButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    QvModuleLookDrawing::drawToggleText (g, button, 1.3f);
}
