#pragma once

#include "editor/QvCLAF_Base.h"

// The step-LFO's rate-mode toggle, shown as two adjoining segments "0" (off) and "1" (on): the
// segment of the current state filled, the other outlined.
class QvModule_CLAF_StepRateModeButton : public QvCLAF_Base
{
public:
    QvModule_CLAF_StepRateModeButton() = default;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::Rectangle<int> leftSegment, rightSegment;   // written by the background, read by the text

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvModule_CLAF_StepRateModeButton)
};
