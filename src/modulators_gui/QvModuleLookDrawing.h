#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Drawing pieces shared by the module looks of the modulator pages.
namespace QvModuleLookDrawing
{
// The "<" and ">" arrows of the push buttons, closed outlines in a 582 x 998 design box.
const juce::Path& chevron (bool pointsRight);

// A text in one line, centred, squeezed horizontally down to 0.3 at most.
void drawFitted (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area);

// A push button's text in its text area: "<" and ">" as chevrons filled in the colour, inset from
// the top and bottom by trunc(insetShare x text-area height); any other text in "Bold" at point size
// pointShare x text-area height.
void drawPushText (juce::Graphics& g, const juce::Button& button, juce::Colour colour, float pointShare,
                   float insetShare);

// A toggle's text in its text area: "Bold" at point size trunc(pointShare x text-area height), in
// the on-text colour while on, else the off-text colour.
void drawToggleText (juce::Graphics& g, const juce::Button& button, float pointShare);

// A flat toggle's cell: black, the rounded outline filled in the button's state colour, and under the
// mouse the outline stroked in the on colour with the given alpha byte.
void drawFlatCell (juce::Graphics& g, juce::Button& button, juce::Colour background, bool highlighted, bool down,
                   juce::uint8 hoverOutlineAlpha);

// The off-text colour brighter by 0.7 while highlighted, the on-text colour while on.
juce::Colour flatTextColour (const juce::Button& button, bool highlighted);
} // namespace QvModuleLookDrawing
