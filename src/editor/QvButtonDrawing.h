#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Pieces shared by the flat button looks of the panels and of the modulator pages.
namespace QvButtonDrawing
{
// The button's text area: (2, 1, width - 4, height - 2), never negative.
juce::Rectangle<int> textArea (const juce::Button& button) noexcept;

// Replaces path by the rounded outline at (0.5, 0.5) of size (width - 1, height - 1), corner 4, with
// square corners where the button joins a neighbour. False (and an empty path) when the button is
// too small to have one.
bool outline (juce::Path& path, const juce::Button& button);

// The fill of a button from its background colour: more saturated while it has the keyboard focus,
// alpha times disabledAlpha while disabled, then contrasting by 0.2 when drawn down, else by 0.1
// when drawn highlighted.
juce::Colour stateColour (juce::Colour background, const juce::Button& button, bool highlighted, bool down,
                          float disabledAlpha);
} // namespace QvButtonDrawing
