/*
 * Paints two-position switches whose button text is a kind key rather than a caption. The
 * background splits the button into two slanted halves and fills the half for the current state.
 * The text call maps the kind to a pair of labels drawn in the two halves. Shapes and text areas
 * are rebuilt only when the size changes and are cached in members that the text call reads, so
 * the text depends on a background call at the current size.
 */
#include "QvCLAF_FxButton.h"

std::pair<juce::String, juce::String> QvCLAF_FxButton::labelsFor (const juce::String& kind)
{
    struct KindLabels
    {
        const char* kind;
        const char* left;
        const char* right;
    };

    // The lookup matches the button text exactly, and each kind appears once, so row order has no
    // effect.
    static const KindLabels table[] = {
        { "offon", "OFF", "ON" },  { "lphp", "LP", "HP" },     { "sync", "Free", "Sync" }, { "width", "---", "Width" },
        { "sprd", "---", "Sprd" }, { "prepost", "Pre", "Post" }, { "+-", "+", "-" },
    };

    for (const auto& row : table)
        if (kind == row.kind)
            return { row.left, row.right };

    // Unknown kinds, including an empty text, show dashes on both sides.
    return { "---", "---" };
}

void QvCLAF_FxButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    const auto width = button.getWidth(), height = button.getHeight();

    // The shapes are recomputed only when the width or height differs from the last paint.
    if (cachedBounds != juce::Rectangle<int> (0, 0, width, height))
    {
        cachedBounds = { 0, 0, width, height };
        const auto f = (float) juce::jmax (width - 2, 0);
        const auto d = (float) juce::jmax (height - 2, 0);
        innerBounds = { 1.0f, 1.0f, f, d };

        leftShape.clear();
        leftShape.startNewSubPath (1.0f, 1.0f);
        // The dividing line slants from 60% of the inner width at the top to 40% at the bottom: on
        // a 102 × 22 button, f = 100 and d = 20, so it runs from (60, 1) to (40, 21).
        leftShape.lineTo (0.6f * f, 1.0f);
        leftShape.lineTo (0.4f * f, 1.0f + d);
        leftShape.lineTo (1.0f, 1.0f + d);
        leftShape.closeSubPath();

        rightShape.clear();
        rightShape.startNewSubPath (0.6f * f, 1.0f);
        rightShape.lineTo (f + 1.0f, 1.0f);
        rightShape.lineTo (f + 1.0f, 1.0f + d);
        rightShape.lineTo (0.4f * f, 1.0f + d);
        rightShape.closeSubPath();

        // Each text area loses 15% of the button width on the side next to the slant. With width
        // 102, s = 15: the left area, from 1 to 60, shrinks to width 44, and the right area, from
        // 40 to 101, starts at 55. Both are clamped so they can't go negative.
        const auto s = (int) (0.15f * (float) width);
        leftArea = leftShape.getBounds().toNearestInt();
        leftArea.setWidth (juce::jmax (0, leftArea.getWidth() - s));
        rightArea = rightShape.getBounds().toNearestInt();
        rightArea.setLeft (juce::jmin (rightArea.getRight(), rightArea.getX() + s));
    }

    const auto offColour = button.findColour (juce::TextButton::buttonColourId);
    const auto onColour = button.findColour (juce::TextButton::buttonOnColourId);
    const juce::PathStrokeType outline (1.0f);

    // A disabled button has both halves outlined and neither filled, whatever its toggle state.
    if (! button.isEnabled())
    {
        g.setColour (offColour);
        g.strokePath (leftShape, outline);
        g.strokePath (rightShape, outline);
    }
    else if (button.getToggleState())
    {
        // When toggled, the right half is filled; otherwise the left half is, so the filled side
        // marks the current position.
        g.setColour (offColour);
        g.strokePath (leftShape, outline);
        g.setColour (onColour);
        g.fillPath (rightShape);
    }
    else
    {
        g.setColour (onColour);
        g.fillPath (leftShape);
        g.setColour (offColour);
        g.strokePath (rightShape, outline);
    }
}

void QvCLAF_FxButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto kind = button.getButtonText();
    const auto textOff = button.findColour (juce::TextButton::textColourOffId);
    const auto textOn = button.findColour (juce::TextButton::textColourOnId);
    // The font size follows the left area's height as computed by the last background call.
    const auto areaHeight = (float) leftArea.getHeight();

    if (! button.isEnabled())
    {
        g.setFont (pointHeightFont ("Bold", 0.58f * areaHeight));
        g.setColour (textOff);
        // A disabled button shows dashes in the off colour on both halves, whatever its kind.
        g.drawFittedText ("---", leftArea, juce::Justification::centred, 1, 0.3f);
        g.drawFittedText ("---", rightArea, juce::Justification::centred, 1, 0.3f);
        return;
    }

    std::tie (leftLabel, rightLabel) = labelsFor (kind);

    // The label on the filled side takes the text-on colour.
    const auto on = button.getToggleState();
    // The single-symbol "+-" labels get 0.8 of the area height; every other kind gets 0.58.
    g.setFont (pointHeightFont ("Bold", (kind == "+-" ? 0.8f : 0.58f) * areaHeight));
    g.setColour (on ? textOff : textOn);
    g.drawFittedText (leftLabel, leftArea, juce::Justification::centred, 1, 0.3f);
    g.setColour (on ? textOn : textOff);
    g.drawFittedText (rightLabel, rightArea, juce::Justification::centred, 1, 0.3f);
}
