/*
 * The step cells draw everything in drawLinearSlider, and the background override is empty.
 * drawLinearSlider tints the cell, asks waveIcons for the shape named by the suffix, then fills
 * that shape with a gradient and strokes it. The cell bounds are refreshed only when the size or
 * the thumb colour changes.
 */
#include "QvModule_CLAF_WaveSlider.h"

void QvModule_CLAF_WaveSlider::drawLinearSliderBackground (juce::Graphics&, int, int, int, int, float, float, float,
                                                           juce::Slider::SliderStyle, juce::Slider&)
{
}

void QvModule_CLAF_WaveSlider::drawLinearSlider (juce::Graphics& g, int, int, int width, int height, float, float, float,
                                                 juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto thumb = slider.findColour (juce::Slider::thumbColourId);

    // The thumb colour is part of the cache key, but only the slider's local bounds are stored.
    if (width != cachedWidth || height != cachedHeight || thumb != cachedThumb)
    {
        cachedWidth = width;
        cachedHeight = height;
        cachedThumb = thumb;
        bounds = slider.getLocalBounds();
    }

    const auto dark = thumb.darker (0.1f);
    const auto light = thumb.brighter (0.1f);
    // The whole cell gets a faint tint of the darkened thumb colour.
    g.setColour (dark.withAlpha ((juce::uint8) 0x21));
    g.fillRect (bounds);

    const auto key = slider.getTextValueSuffix();

    // Without a suffix only the tinted cell is drawn.
    if (key.isEmpty())
        return;

    auto value = (float) slider.getValue();
    juce::Path shape;

    // A positive value gets the icon scaled to that value. Zero or less draws a line across the
    // full width two pixels above the bottom, so an empty step still shows a baseline.
    if (value > 0.0f)
    {
        // A key without a shape adds nothing.
        waveIcons->drawStepIcon (key, shape, value, bounds);
    }
    else
    {
        const auto y = (float) (slider.getHeight() - 2);
        shape.startNewSubPath (0.0f, y);
        shape.lineTo ((float) slider.getWidth(), y);
    }

    // An empty path leaves only the tint.
    if (shape.isEmpty())
        return;

    const auto box = shape.getBounds();
    // A vertical gradient runs from the darker colour, almost transparent at the shape's top, to a
    // stronger lighter colour at its bottom.
    g.setGradientFill (juce::ColourGradient (dark.withAlpha ((juce::uint8) 0x0a), box.getCentreX(), box.getY(),
                                             light.withAlpha ((juce::uint8) 0x5e), box.getCentreX(), box.getBottom(), false));
    g.fillPath (shape);
    g.setColour (light);
    // The stroke width is 3.5% of the slider width: 40 pixels gives 1.4.
    g.strokePath (shape, juce::PathStrokeType (0.035f * (float) slider.getWidth(), juce::PathStrokeType::mitered,
                                               juce::PathStrokeType::butt));
}
