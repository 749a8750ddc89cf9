#pragma once

#include "editor/QvCLAF_Base.h"

// Outlined push buttons of the envelope page ("R", "C", "<", ">"): filled in the on colour while
// pressed or on, outlined in it under the mouse and faintly otherwise; "<" and ">" show as chevrons.
class QvModule_CLAF_PushButton : public QvCLAF_Base
{
public:
    QvModule_CLAF_PushButton() : QvModule_CLAF_PushButton (0x59, 0.25f) {}

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

protected:
    // idleOutlineAlpha: alpha byte of the outline away from the mouse; chevronInset: share of the
    // text-area height kept free above and below a chevron.
    QvModule_CLAF_PushButton (juce::uint8 idleOutlineAlpha, float chevronInset)
        : idleAlpha (idleOutlineAlpha), insetShare (chevronInset) {}

private:
    const juce::uint8 idleAlpha;
    const float insetShare;
    juce::Path outlinePath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvModule_CLAF_PushButton)
};
