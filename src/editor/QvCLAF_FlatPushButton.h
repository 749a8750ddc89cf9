#pragma once

#include "QvCLAF_Base.h"

// The randomizer's push buttons: an outline at rest, a solid face while pressed.
class QvCLAF_FlatPushButton : public QvCLAF_Base
{
public:
    QvCLAF_FlatPushButton() = default;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::Rectangle<int> bounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_FlatPushButton)
};
