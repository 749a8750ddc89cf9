/*
 * Declares the look that paints this toggle from its toggle state alone. It replaces only the text
 * button's background and label drawing, and its instances cannot be copied.
 */
#pragma once

#include "QvCLAF_Base.h"

// The menu bar's toggle of the exponential modulation-depth curve.
class QvCLAF_ModExpButton : public QvCLAF_Base
{
public:
    QvCLAF_ModExpButton() = default;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_ModExpButton)
};
