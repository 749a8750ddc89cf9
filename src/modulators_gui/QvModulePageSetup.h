#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Set-up helpers shared by the modulator pages.
namespace QvModulePageSetup
{
// A rotary knob of the LFO and envelope-follower pages: a visible child of the page with its name,
// tooltip and look, dragged up-down or sideways over 1.3 pi to 2.7 pi, no text box, opaque and
// buffered to an image, in the colours of pageKnobColours.
void setUpPageKnob (juce::Component& page, juce::Slider& knob, juce::LookAndFeel& look, const juce::String& name,
                    const juce::String& tooltip, juce::Colour baseColour);

// Black background, track outline base with alpha 0x3f, value arc base brighter by 0.2, label base
// with alpha 0xbf, highlight base with alpha 0xb3.
void pageKnobColours (juce::Slider& knob, juce::Colour baseColour);
} // namespace QvModulePageSetup
