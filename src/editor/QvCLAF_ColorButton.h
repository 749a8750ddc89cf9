#pragma once

#include "QvCLAF_Base.h"

// The base-colour button: a soft radial glow of its colour, brighter under the mouse; no text.
class QvCLAF_ColorButton : public QvCLAF_Base
{
public:
    QvCLAF_ColorButton() = default;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_ColorButton)
};
