#include "QvModulePageSetup.h"

namespace QvModulePageSetup
{
void setUpPageKnob (juce::Component& page, juce::Slider& knob, juce::LookAndFeel& look, const juce::String& name,
                    const juce::String& tooltip, juce::Colour baseColour)
{
    page.addAndMakeVisible (knob);
    knob.setName (name);
    knob.setTooltip (tooltip);
    knob.setLookAndFeel (&look);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    knob.setRotaryParameters (juce::MathConstants<float>::pi * 1.3f, juce::MathConstants<float>::pi * 2.7f, false);
    knob.setOpaque (true);
    knob.setBufferedToImage (true);
    pageKnobColours (knob, baseColour);
}

void pageKnobColours (juce::Slider& knob, juce::Colour baseColour)
{
    knob.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff000000));
    knob.setColour (juce::Slider::textBoxOutlineColourId, baseColour.withAlpha ((juce::uint8) 0x3f));
    knob.setColour (juce::Slider::trackColourId, baseColour.brighter (0.2f));
    knob.setColour (juce::Slider::textBoxTextColourId, baseColour.withAlpha ((juce::uint8) 0xbf));
    knob.setColour (juce::Slider::textBoxHighlightColourId, baseColour.withAlpha ((juce::uint8) 0xb3));
}
} // namespace QvModulePageSetup
