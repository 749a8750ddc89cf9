#pragma once

#include "QvCLAF_Base.h"

// The menu-bar buttons: framed text buttons, the preset arrows "<" and ">" drawn as triangles, and
// "Undo" / "Redo" drawn as curved-arrow icons.
class QvCLAF_MenuButton : public QvCLAF_Base
{
public:
    QvCLAF_MenuButton() = default;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // The icons as closed outlines in an 8 x 6 box: a half-ring arrow turning back to the left (undo)
    // and its mirror image (redo).
    static juce::Path createUndoIcon();
    static juce::Path createRedoIcon();

private:
    void rebuild (int width, int height);

    int cachedWidth = 0, cachedHeight = 0;
    juce::Rectangle<int> bounds, innerBounds, textArea;
    juce::Path leftArrow, rightArrow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_MenuButton)
};
