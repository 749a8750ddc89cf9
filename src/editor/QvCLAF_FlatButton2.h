#pragma once

#include "QvCLAF_Base.h"

// Rounded toggle buttons (output section, effect routing and unit selectors, modulation-unit
// selectors): a dark frame around an inset face in the on or off colour.
class QvCLAF_FlatButton2 : public QvCLAF_Base
{
public:
    QvCLAF_FlatButton2() = default;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // Width of the dark frame around the face of a button of that height.
    static float faceInset (float buttonHeight) noexcept;

private:
    // Written by the background call, read by the text call that follows it for the same button.
    juce::Rectangle<float> bounds;
    juce::Rectangle<float> innerBounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_FlatButton2)
};
