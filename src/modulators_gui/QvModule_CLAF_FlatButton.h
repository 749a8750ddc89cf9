#pragma once

#include "editor/QvCLAF_Base.h"

// Flat toggles with text (the LFO's Sync): a black cell with the rounded outline filled in the
// button's state colour, outlined under the mouse.
class QvModule_CLAF_FlatButton : public QvCLAF_Base
{
public:
    QvModule_CLAF_FlatButton() = default;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvModule_CLAF_FlatButton)
};
