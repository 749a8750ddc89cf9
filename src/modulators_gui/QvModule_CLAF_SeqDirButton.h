#pragma once

#include "editor/QvCLAF_Base.h"

// The sequence-direction buttons: the rounded outline filled in the button's state colour and
// outlined in its on colour (stronger under the mouse), with bold fitted text.
class QvModule_CLAF_SeqDirButton : public QvCLAF_Base
{
public:
    QvModule_CLAF_SeqDirButton() = default;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvModule_CLAF_SeqDirButton)
};
