/*
 * Draws the balance slider from geometry cached per size. drawLinearSlider calls rebuild whenever
 * the width or height differs from the last call, and rebuild stores the caption strip along the
 * slider's top and the line across the middle. Each paint then draws the caption, the "F1"/"F2"
 * labels, the line and the thumb from those stored values.
 */
#include "QvTarvex_CLAF_BalSlider.h"

void QvTarvex_CLAF_BalSlider::rebuild (int x, int, int width, int height, const juce::Slider& slider)
{
    cachedWidth = width;
    cachedHeight = height;

    const auto sw = slider.getWidth(), sh = slider.getHeight();
    // The caption strip is the top 32% of the slider: a height of 50 gives 50 − 34 = 16 pixels,
    // and jmin keeps it from going negative.
    captionStrip = { 0, 0, sw, sh - juce::jmin (sh, (int) (0.68f * (float) sh)) };

    // Thickness is 15% of the height, capped at 5: a height of 20 gives 3, and a height of 40
    // gives 5.
    lineThickness = juce::jmin (5.0f, 0.15f * (float) height);
    lineStartX = (float) x;
    lineEndX = (float) (x + width);
    lineStartY = lineEndY = 0.5f * (float) height;
}

void QvTarvex_CLAF_BalSlider::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                                float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    if (width != cachedWidth || height != cachedHeight)
        rebuild (x, y, width, height, slider);

    const auto thumb = slider.findColour (juce::Slider::thumbColourId);
    const auto captionHeight = (float) captionStrip.getHeight();

    g.setFont (pointHeightFont ("Bold", 0.95f * captionHeight));
    // The caption takes the thumb colour while hovered or dragged, and grey otherwise.
    g.setColour (slider.isMouseOverOrDragging() ? thumb : juce::Colour (0xffa0a0a0));
    g.drawFittedText (slider.getName(), captionStrip, juce::Justification::centredTop, 1, 0.3f);

    // The end labels are inset by 4.5% of the slider's width on each side. jmin and jmax keep the
    // strip from a negative offset or width on a narrow slider.
    const auto e = (int) (0.045f * (float) slider.getWidth());
    const auto labelStrip = captionStrip.withTrimmedLeft (juce::jmin (e, captionStrip.getWidth()))
                                        .withWidth (juce::jmax (0, captionStrip.getWidth() - 2 * e));
    g.setColour (juce::Colour (0xffc5c5c5));
    g.setFont (pointHeightFont ("Bold", captionHeight));
    g.drawFittedText ("F1", labelStrip, juce::Justification::left, 1, 0.3f);
    g.drawFittedText ("F2", labelStrip, juce::Justification::right, 1, 0.3f);

    juce::Path line;
    line.startNewSubPath (lineStartX, lineStartY);
    line.lineTo (lineEndX, lineEndY);
    g.setColour (slider.findColour (juce::Slider::backgroundColourId));
    g.strokePath (line, juce::PathStrokeType (lineThickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    const auto t = lineThickness;
    const auto base = (float) y + 0.7f * (float) height;
    juce::Path triangle;
    // The thumb's base lies t below the 70% line and its tip 1.2t above it: with t = 3 and
    // sliderPos 100, the points are (97, base+3), (100, base−3.6) and (103, base+3).
    triangle.addTriangle (sliderPos - t, base + t, sliderPos, base - 1.2f * t, sliderPos + t, base + t);
    g.setColour (thumb);
    g.fillPath (triangle);
}
