#pragma once

#include "editor/QvCLAF_Base.h"

// The step lock toggles: no background, only a large bold text in the on or off text colour.
class QvModule_CLAF_LockButton : public QvCLAF_Base
{
public:
    QvModule_CLAF_LockButton() = default;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvModule_CLAF_LockButton)
};
