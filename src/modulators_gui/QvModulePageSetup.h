#pragma once

#include "panels/QvPanelSetUp.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Set-up helpers shared by the modulator pages.
namespace QvModulePageSetup
{
// A rotary knob of the LFO and envelope-follower pages: a visible child of the page with its name,
// tooltip and look, dragged up-down or sideways over 1.3 pi to 2.7 pi and stopping at both ends, no
// text box, opaque and buffered to an image, in the colours of pageKnobColours.
void setUpPageKnob (juce::Component& page, juce::Slider& knob, juce::LookAndFeel& look, const juce::String& name,
                    const juce::String& tooltip, juce::Colour baseColour);

// Black background, track outline base with alpha 0x3f, value arc base brighter by 0.2, label base
// with alpha 0xbf, highlight base with alpha 0xb3.
void pageKnobColours (juce::Slider& knob, juce::Colour baseColour);

// The light push buttons of the pages (randomize, clear, shifts, preset steps): light fills, dark
// text while pressed.
inline const QvPanelSetUp::ButtonColours lightPushColours { juce::Colour (0xffdddddd), juce::Colour (0xffdddddd),
                                                            juce::Colour (0xff080808), juce::Colour (0xffdddddd) };

// A number box of the pages' strips: a visible child of the page in the number-box look, which draws
// its text from the slider's name; dragged up and down over 1.3 pi to 2.7 pi, no text box, grey
// outline and light text on a clear background. Name, tooltip and range are the caller's.
void setUpNumberBox (juce::Component& page, juce::Slider& box, juce::LookAndFeel& look);

// A flat menu of the pages: a visible child with its name and look, not editable, its text on the
// left, stepped by the wheel. Colours and items are the caller's; the attachment comes after the items.
void setUpFlatMenu (juce::Component& page, juce::ComboBox& menu, juce::LookAndFeel& look, const juce::String& name);

// The menus of the pages keep their look as the section panels' menus do.
using FixedLookMenu = QvPanelSetUp::FixedLookMenu;

// The dark pop-up list of the strips' menus: near-black rows, light text, grey highlight.
void setDarkPopupColours (juce::LookAndFeel& menuLook);

// Sets a slider to a value a preset or pasted text holds, notifying its listeners (the attachment) at
// once, inside a touch of the host's (QvHandTouch): the user picked or pasted it. A slider keeps its
// value in a juce::Value, which takes doubles less than the double epsilon apart as one and keeps the
// one it has: a step at 2e-18 never went back to 0, in the page or its parameter. Such a value goes
// through one clearly apart first.
void loadSliderValue (juce::Slider& slider, double value);
} // namespace QvModulePageSetup
