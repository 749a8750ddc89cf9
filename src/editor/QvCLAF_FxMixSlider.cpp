/*
 * Draws a horizontal mix slider from geometry cached per size. drawLinearSlider calls rebuild only
 * when the width or height it is handed changes, then strokes a background line, adds the value
 * part and thumb when enabled, writes a caption and, under the mouse, adds corner brackets. The
 * caption strip and frame are laid out from the slider's own size, while the line comes from the
 * drawing area passed in.
 */
#include "QvCLAF_FxMixSlider.h"
#include "QvKnobDrawing.h"

// The y argument is unused: the line sits at 0.67 of the area height, measured from the area's
// top. The caption strip is the top part left over above 60% of the slider height; a 30-pixel
// slider gives 30 - 18 = 12 pixels.
void QvCLAF_FxMixSlider::rebuild (int x, int, int width, int height, const juce::Slider& slider)
{
    cachedWidth = width;
    cachedHeight = height;

    const auto sw = slider.getWidth(), sh = slider.getHeight();
    frameArea = { 1.0f, 1.0f, (float) juce::jmax (0, sw - 2), (float) juce::jmax (0, sh - 2) };
    captionStrip = { 0, 0, sw, sh - (int) (0.6f * (float) sh) };

    // The thickness is never thinner than 3 pixels; a height of 10 gives 1.7, which becomes 3.
    lineThickness = juce::jmax (3.0f, 0.17f * (float) height);
    lineStartX = (float) x;
    lineEndX = (float) (x + width);
    lineStartY = lineEndY = 0.67f * (float) height;

    // The arms follow the frame's height.
    setCornerBrackets (framePath, frameArea, 0.2f * frameArea.getHeight());
}

void QvCLAF_FxMixSlider::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                           float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    // The cache is keyed on the drawing area's size, and rebuild stores that size so later calls
    // skip the work.
    if (width != cachedWidth || height != cachedHeight)
        rebuild (x, y, width, height, slider);

    const auto thumb = slider.findColour (juce::Slider::thumbColourId);
    const auto enabled = slider.isEnabled();
    const auto hovered = slider.isMouseOverOrDragging();
    const juce::PathStrokeType lineStroke (lineThickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    juce::Path line;
    line.startNewSubPath (lineStartX, lineStartY);
    line.lineTo (lineEndX, lineEndY);
    g.setColour (slider.findColour (juce::Slider::backgroundColourId));
    g.strokePath (line, lineStroke);

    if (enabled)
    {
        juce::Path value;
        value.startNewSubPath (lineStartX, lineStartY);
        value.lineTo (sliderPos, lineStartY);
        g.setColour (slider.findColour (juce::Slider::trackColourId));
        g.strokePath (value, lineStroke);

        g.setColour (thumb);
        // The thumb's diameter is twice the line thickness, and it is centred on the end of the
        // value part.
        g.fillEllipse (juce::Rectangle<float> (2.0f * lineThickness, 2.0f * lineThickness).withCentre ({ sliderPos, lineStartY }));
    }

    auto caption = slider.getName() == "D/W" ? juce::String ("Dry / Wet") : slider.getName();

    if (enabled)
    {
        // Full alpha while hovered or dragged and about half otherwise; a disabled slider uses
        // 0x4c instead.
        g.setColour (thumb.withAlpha ((juce::uint8) (hovered ? 0xff : 0x7f)));
    }
    else
    {
        g.setColour (thumb.withAlpha ((juce::uint8) 0x4c));
        caption = "----";
    }

    g.setFont (pointHeightFont ("Bold", 0.84f * (float) captionStrip.getHeight()));
    g.drawFittedText (caption, captionStrip, juce::Justification::centred, 1, 0.3f);

    if (hovered && enabled)
    {
        g.setColour (thumb.withAlpha ((juce::uint8) 0x99));
        g.strokePath (framePath, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }
}
