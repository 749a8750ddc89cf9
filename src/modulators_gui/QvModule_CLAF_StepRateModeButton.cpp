/*
 * The toggle is drawn as two adjoining segments. On each paint the background rebuilds the left
 * and right halves, stores their text cells in leftSegment and rightSegment, fills the segment of
 * the current state and outlines the other. drawButtonText then reads those cells, so it relies on
 * the background having run before it. If the background returns early, the cells keep the values
 * from the last paint, or stay empty before the first.
 */
#include "QvModule_CLAF_StepRateModeButton.h"
#include "QvModuleLookDrawing.h"

namespace
{
// A segment's bounds rounded to whole pixels with its top pixel row left out.
juce::Rectangle<int> textCell (const juce::Path& segment)
{
    // A segment rounded to y = 1 and height 19 gives a cell at y = 2 with height 18; a height of 0
    // stays 0 instead of going negative.
    const auto r = segment.getBounds().toNearestInt();
    return { r.getX(), r.getY() + 1, r.getWidth(), juce::jmax (0, r.getHeight() - 1) };
}
} // namespace

void QvModule_CLAF_StepRateModeButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                             bool, bool)
{
    const auto onColour = button.findColour (juce::TextButton::buttonOnColourId);
    const auto offColour = button.findColour (juce::TextButton::buttonColourId);
    const auto hovered = button.isOver();
    const auto halfWidth = (float) button.getWidth() * 0.5f;
    const auto height = (float) button.getHeight();

    // With width 2 or less, or height 1 or less, nothing is drawn and the segment cells are left
    // as they were.
    if (halfWidth - 1.0f <= 0.0f || height - 1.0f <= 0.0f)
        return;

    juce::Path left, right;
    // The left half rounds only its left corners and the right half only its right ones. For width
    // 60 each half is 29 wide: the left one from 0.5 and the right one from 30.
    left.addRoundedRectangle (0.5f, 0.5f, halfWidth - 1.0f, height - 1.0f, 4.0f, 4.0f, true, false, true, false);
    right.addRoundedRectangle (halfWidth, 0.5f, halfWidth - 1.0f, height - 1.0f, 4.0f, 4.0f, false, true, false, true);
    leftSegment = textCell (left);
    rightSegment = textCell (right);

    // When the toggle is on, the right "1" segment is filled; when off, the left "0" segment is.
    const auto& filled = button.getToggleState() ? right : left;
    const auto& outlined = button.getToggleState() ? left : right;

    g.setColour (onColour);
    g.fillPath (filled);
    // The outlined segment turns to the on colour under the mouse.
    g.setColour (hovered ? onColour : offColour);
    g.strokePath (outlined, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void QvModule_CLAF_StepRateModeButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto on = button.getToggleState();
    const auto onText = button.findColour (juce::TextButton::textColourOnId);
    const auto offText = button.findColour (juce::TextButton::textColourOffId);

    // The font height is 70% of the left cell's height, truncated, and both cells share it.
    g.setFont (pointHeightFont ("Robot Bold", (float) (int) (0.7f * (float) leftSegment.getHeight())));
    // The filled segment's label always takes textColourOnId and the outlined one's takes
    // textColourOffId.
    g.setColour (on ? offText : onText);
    QvModuleLookDrawing::drawFitted (g, "0", leftSegment);
    g.setColour (on ? onText : offText);
    QvModuleLookDrawing::drawFitted (g, "1", rightSegment);
}
