/*
 * Paints the LFO's flat toggles, which show a wave icon, or the text "Lock", in place of their
 * text. drawButtonBackground refreshes the cached bounds, icon square and stroke width when the
 * size changes, and drawButtonText reads them, so it relies on the background being painted first.
 */
#include "QvModule_CLAF_LfoButton.h"
#include "QvModuleLookDrawing.h"

void QvModule_CLAF_LfoButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                                    bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto w = button.getWidth(), h = button.getHeight();

    if (w != cachedWidth || h != cachedHeight)
    {
        cachedWidth = w;
        cachedHeight = h;
        fullBounds = { 0.0f, 0.0f, (float) w, (float) h };
        const auto side = 0.85f * (float) juce::jmin (w, h);
        // The icon square is 85 percent of the shorter side, centred: a 40 by 30 button gets a
        // 25.5 square at (7.25, 2.25).
        iconSquare = { (float) w * 0.5f - side * 0.5f, (float) h * 0.5f - side * 0.5f, side, side };
        // Very small buttons still get a stroke at least one pixel wide.
        iconThickness = juce::jmax (0.09f * side, 1.0f);
    }

    QvModuleLookDrawing::drawFlatCell (g, button, backgroundColour, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown, 0xb3);
}

void QvModule_CLAF_LfoButton::drawButtonText (juce::Graphics& g, juce::TextButton& button,
                                              bool shouldDrawButtonAsHighlighted, bool)
{
    g.setColour (QvModuleLookDrawing::flatTextColour (button, shouldDrawButtonAsHighlighted));
    const auto text = button.getButtonText();

    if (text == "Lock")
    {
        QvModuleLookDrawing::drawFitted (g, text, fullBounds.toNearestInt());
        return;
    }

    // A name without an icon draws nothing.
    juce::Path icon;
    // drawWaveIcon gets a copy of the cached thickness, and that copy is what strokes the path, so
    // nothing it does reaches the cache.
    auto thickness = iconThickness;
    waveIcons->drawWaveIcon (text, icon, iconSquare, thickness);
    g.strokePath (icon, juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
