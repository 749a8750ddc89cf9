#pragma once

#include "QvCLAF_Base.h"

// Two-state switches of the effect-unit panel, drawn as a slanted split with a label on each side.
// The button's text names its kind ("offon", "lphp", "sync", ...); the text itself is never shown.
class QvCLAF_FxButton : public QvCLAF_Base
{
public:
    QvCLAF_FxButton() = default;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // The left and right labels of a kind; unknown kinds show "---" on both sides.
    static std::pair<juce::String, juce::String> labelsFor (const juce::String& kind);

private:
    // Rebuilt when the size changes; the text call reads the areas the background call left.
    juce::Rectangle<int> cachedBounds;
    juce::Rectangle<float> innerBounds;
    juce::Rectangle<int> leftArea, rightArea;
    juce::Path leftShape, rightShape;
    juce::String leftLabel, rightLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_FxButton)
};
