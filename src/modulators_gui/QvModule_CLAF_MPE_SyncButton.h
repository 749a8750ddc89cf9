#pragma once

#include "editor/QvCLAF_Base.h"

// The envelope page's Sync toggle: only an outline, in the on colour under the mouse or while on,
// and the text in the current font.
class QvModule_CLAF_MPE_SyncButton : public QvCLAF_Base
{
public:
    QvModule_CLAF_MPE_SyncButton() = default;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::Path outlinePath;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvModule_CLAF_MPE_SyncButton)
};
