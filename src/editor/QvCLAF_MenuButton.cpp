/*
 * Paints menu-bar buttons according to their text. drawButtonBackground lays down the frames and,
 * for "<" and ">", the arrow triangle. drawButtonText skips those two and draws either an
 * undo/redo icon or bold fitted text. Both calls share the bounds and arrows that rebuild caches
 * when the button's size changes, so the text call relies on the background call having already
 * run at the current size.
 */
#include "QvCLAF_MenuButton.h"

juce::Path QvCLAF_MenuButton::createUndoIcon()
{
    const auto pi = juce::MathConstants<float>::pi;
    juce::Path icon;

    // Outer edge: over the top from (1, 3.5) to (8, 3.5).
    icon.startNewSubPath (1.0f, 3.5f);
    // The arc is centred at (4.5, 3.5) with radius 3.5 and runs from -pi/2 (x = 1) to pi/2 (x = 8)
    // through the top, since JUCE measures arc angles clockwise from 12 o'clock.
    icon.addCentredArc (4.5f, 3.5f, 3.5f, 3.5f, 0.0f, -0.5f * pi, 0.5f * pi, false);

    // Inner edge: back over the top from (8, 3.5) to (3, 3.5) in 71 straight pieces.
    constexpr int segments = 71;

    for (int i = 1; i <= segments; ++i)
    {
        // The angle steps from pi/2 down to -pi/2 around centre (5.5, 3.5) with radius 2.5; at i =
        // segments the point is (5.5 - 2.5, 3.5) = (3, 3.5).
        const auto angle = 0.5f * pi - pi * (float) i / (float) segments;
        icon.lineTo (5.5f + 2.5f * std::sin (angle), 3.5f - 2.5f * std::cos (angle));
    }

    // The arrowhead at the left end, pointing down.
    icon.lineTo (3.0f, 4.0f);
    icon.lineTo (4.0f, 4.0f);
    icon.lineTo (2.0f, 6.0f);
    icon.lineTo (0.0f, 4.0f);
    icon.lineTo (1.0f, 4.0f);
    icon.closeSubPath();
    // Non-zero winding fills the ring and the arrowhead as one solid shape.
    icon.setUsingNonZeroWinding (true);
    return icon;
}

juce::Path QvCLAF_MenuButton::createRedoIcon()
{
    auto icon = createUndoIcon();
    // Maps x to 8 - x and leaves y unchanged, mirroring the icon about x = 4 inside the same
    // 8-unit-wide box.
    icon.applyTransform (juce::AffineTransform (-1.0f, 0.0f, 8.0f, 0.0f, 1.0f, 0.0f));
    return icon;
}

void QvCLAF_MenuButton::rebuild (int width, int height)
{
    cachedWidth = width;
    cachedHeight = height;
    bounds = { 0, 0, width, height };
    // Each rectangle is clamped at zero, so a button only 1 pixel wide yields empty areas rather
    // than negative ones.
    innerBounds = { 1, 1, juce::jmax (width - 2, 0), juce::jmax (height - 2, 0) };
    textArea = { 2, 1, juce::jmax (width - 4, 0), juce::jmax (height - 2, 0) };

    const auto w = (float) width, h = (float) height;
    leftArrow.clear();
    // The left arrow's tip is at 30% of the width; on a 20 x 10 button the tip is at (6, 5) and
    // the base runs from (14, 2.5) to (14, 7.5).
    leftArrow.addTriangle (0.3f * w, 0.5f * h, 0.7f * w, 0.25f * h, 0.7f * w, 0.75f * h);
    rightArrow.clear();
    rightArrow.addTriangle (0.7f * w, 0.5f * h, 0.3f * w, 0.25f * h, 0.3f * w, 0.75f * h);
}

void QvCLAF_MenuButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    if (button.getWidth() != cachedWidth || button.getHeight() != cachedHeight)
        rebuild (button.getWidth(), button.getHeight());

    const auto offColour = button.findColour (juce::TextButton::buttonColourId);
    const auto onColour = button.findColour (juce::TextButton::buttonOnColourId);

    g.fillAll (offColour);

    // While the button is pressed, the on colour fills the area inside the 1-pixel outer border.
    if (shouldDrawButtonAsDown)
    {
        g.setColour (onColour);
        g.fillRect (innerBounds);
    }

    g.setColour (offColour);
    g.drawRect (bounds, 1);
    // The inner frame goes from alpha 0x4a to 0xd4 when hovered.
    g.setColour (onColour.withAlpha ((juce::uint8) (shouldDrawButtonAsHighlighted ? 0xd4 : 0x4a)));
    g.drawRect (innerBounds, 1);

    const auto text = button.getButtonText();

    // Every other text is drawn by drawButtonText; the two arrows are drawn here only.
    if (text != "<" && text != ">")
        return;

    if (shouldDrawButtonAsDown)
        g.setColour (button.findColour (juce::TextButton::textColourOnId));
    else
        g.setColour (button.findColour (juce::TextButton::textColourOffId).withAlpha (shouldDrawButtonAsHighlighted ? 1.0f : 0.9f));

    g.fillPath (text == "<" ? leftArrow : rightArrow);
}

void QvCLAF_MenuButton::drawButtonText (juce::Graphics& g, juce::TextButton& button,
                                        bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto text = button.getButtonText();

    if (text == "<" || text == ">")
        return;

    if (shouldDrawButtonAsDown)
        g.setColour (button.findColour (juce::TextButton::textColourOnId));
    else if (shouldDrawButtonAsHighlighted)
        g.setColour (button.findColour (juce::TextButton::textColourOffId).brighter (0.8f));
    else
        g.setColour (button.findColour (juce::TextButton::textColourOffId));

    if (text == "Undo" || text == "Redo")
    {
        // The icon keeps its 8 x 6 aspect and is centred in the text area minus a 10% margin; a
        // 20-pixel-high area gives a 2-pixel margin.
        const auto m = (int) (0.1f * (float) textArea.getHeight());
        const auto iconArea = textArea.reduced (m).toFloat();
        const auto icon = text == "Undo" ? createUndoIcon() : createRedoIcon();
        g.fillPath (icon, icon.getTransformToScaleToFit (iconArea, true, juce::Justification::centred));
        return;
    }

    // The height is truncated to whole pixels, so a text area 18 high gives 13.
    g.setFont (juce::Font ("Bold", (float) (int) (0.75f * (float) textArea.getHeight()), juce::Font::bold));
    g.drawFittedText (text, textArea, juce::Justification::centred, 1, 0.3f);
}
