#pragma once

#include "QvCLAF_Base.h"

// Flat toggle and radio buttons of the section and mode panels: a thin rounded outline (square where
// the button joins a neighbour) in the button's current colour, and bold fitted text.
class QvCLAF_FlatButton : public QvCLAF_Base
{
public:
    QvCLAF_FlatButton() = default;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // Point height of a button text in a text area of that height.
    static float textPointHeight (const juce::String& text, int textAreaHeight);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_FlatButton)
};
