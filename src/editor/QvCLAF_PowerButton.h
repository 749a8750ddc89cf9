#pragma once

#include "QvCLAF_Base.h"

// On/off switches of sections and effect units, drawn as the power symbol in the on or off colour;
// the text is never shown.
class QvCLAF_PowerButton : public QvCLAF_Base
{
public:
    QvCLAF_PowerButton() = default;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_PowerButton)
};
