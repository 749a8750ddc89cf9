#pragma once

#include "editor/QvCLAF_Base.h"

// Flat push buttons of the step pages: a square outline, faint until hovered, filled while pressed;
// "<" and ">" show as chevrons.
class QvModule_CLAF_FlatPushButton : public QvCLAF_Base
{
public:
    QvModule_CLAF_FlatPushButton() = default;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvModule_CLAF_FlatPushButton)
};
