/*
 * Sets up the controls the modulator pages share in one place. Knobs, number boxes and flat menus
 * are added to the page as visible children and then given their look, style and colours.
 * loadSliderValue applies values from presets or pasted text through a host touch. It steps around
 * juce::Value's epsilon comparison first, so tiny changes still reach the parameter.
 */
#include "QvModulePageSetup.h"
#include "panels/QvHandTouch.h"

#include <cmath>
#include <limits>

namespace QvModulePageSetup
{
void setUpPageKnob (juce::Component& page, juce::Slider& knob, juce::LookAndFeel& look, const juce::String& name,
                    const juce::String& tooltip, juce::Colour baseColour)
{
    page.addAndMakeVisible (knob);
    // Without a text box first: each change of look or style would otherwise build one again.
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    knob.setName (name);
    knob.setTooltip (tooltip);
    knob.setLookAndFeel (&look);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    // A drag or wheel turn past an end stays there (the phase too: its knob and readout have two ends).
    knob.setRotaryParameters (juce::MathConstants<float>::pi * 1.3f, juce::MathConstants<float>::pi * 2.7f, true);
    knob.setOpaque (true);
    // The knob paints into a cached image, which JUCE reuses until the knob is repainted.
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

void setUpNumberBox (juce::Component& page, juce::Slider& box, juce::LookAndFeel& look)
{
    page.addAndMakeVisible (box);
    // The number box also starts without a text box; its text is drawn by its look.
    box.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    box.setLookAndFeel (&look);
    box.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    box.setRotaryParameters (juce::MathConstants<float>::pi * 1.3f, juce::MathConstants<float>::pi * 2.7f, true);
    box.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    // An alpha of 0x00 makes the background fully transparent; only the outline and text show.
    box.setColour (juce::Slider::backgroundColourId, juce::Colour (0x00161616));
    box.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xffaaaaaa));
    box.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffd0d0d0));
}

void setUpFlatMenu (juce::Component& page, juce::ComboBox& menu, juce::LookAndFeel& look, const juce::String& name)
{
    page.addAndMakeVisible (menu);
    menu.setName (name);
    menu.setLookAndFeel (&look);
    // The user cannot type in the menu, so only its items can be chosen.
    menu.setEditableText (false);
    menu.setJustificationType (juce::Justification::centredLeft);
    menu.setScrollWheelEnabled (true);
}

void setDarkPopupColours (juce::LookAndFeel& menuLook)
{
    menuLook.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff121212));
    menuLook.setColour (juce::PopupMenu::textColourId, juce::Colour (0xffdddddd));
    menuLook.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xff010101));
    menuLook.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff9f9f9f));
}

void loadSliderValue (juce::Slider& slider, double value)
{
    const auto current = slider.getValue();

    // Example: a slider at 0 with range 0 to 1 is handed 2e-18. The values differ, but by less
    // than about 2.2e-16. The minimum is nearer, so the slider is first parked at the maximum 1,
    // and the real set then moves it from 1 to 2e-18.
    if (value != current && std::abs (value - current) < std::numeric_limits<double>::epsilon())
    {
        const auto farther = std::abs (value - slider.getMinimum()) > std::abs (value - slider.getMaximum()) ? slider.getMinimum()
                                                                                                         : slider.getMaximum();
        // dontSendNotification keeps this parked value away from the slider's listeners and its
        // attachment.
        slider.setValue (farther, juce::dontSendNotification);
    }

    // This call is the only one that notifies, so listeners see only the requested value.
    QvHandTouch::setSliderValue (slider, value);
}
} // namespace QvModulePageSetup
