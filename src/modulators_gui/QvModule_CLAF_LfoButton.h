#pragma once

#include "editor/QvCLAF_Base.h"

// Waveform buttons: a black cell with the rounded outline filled in the button's state colour and the
// icon of the waveform its text names, stroked in the text colour; the text "Lock" is written out.
// The icon geometry is kept for the size last painted.
class QvModule_CLAF_LfoButton : public QvCLAF_Base
{
public:
    QvModule_CLAF_LfoButton() = default;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    int cachedWidth = 0, cachedHeight = 0;
    juce::Rectangle<float> fullBounds, iconSquare;
    float iconThickness = 1.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvModule_CLAF_LfoButton)
};
