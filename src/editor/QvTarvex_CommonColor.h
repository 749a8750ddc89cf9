#pragma once

#include <juce_graphics/juce_graphics.h>

// The palette every panel and modulator page starts from. Only baseColour, the user's accent colour,
// changes at run time (through QvTarvex_GuiCommon::setBaseColour); panels derive their accent shades
// from it with darker / brighter / withAlpha whenever colours are applied and never store them here.
struct QvTarvex_CommonColor
{
    juce::Colour colour0    { 0xff000000 }; // frame lines, button colours
    juce::Colour colour1    { 0xff616161 }; // header texts of the main panel
    juce::Colour colour2    { 0xff2f3337 }; // normal panel background
    juce::Colour colour3    { 0xff0b0d0e }; // darker selector backgrounds
    juce::Colour baseColour { 0xff59bed2 }; // the user's base colour
    juce::Colour colour5    { 0xff121212 };
    juce::Colour colour6    { 0xff606060 }; // lines of the step-sequencer control page
    juce::Colour colour7    { 0x50eb6ea0 };
};
