/*
 * Number boxes are drawn in two parts. valueText turns a slider's name and value into the text
 * shown, and drawRotarySlider paints the box. The box's text goes through the NumberBoxText member
 * with valueText as its formatter. The bracket path and thickness are rebuilt only when the
 * painted size changes.
 */
#include "QvModule_CLAF_NumbBoxSlider.h"
#include "editor/QvKnobDrawing.h"
#include "editor/QvValueText.h"
#include "shared_dsp/ValueCurves.h"

#include <cmath>

juce::String QvModule_CLAF_NumbBoxSlider::valueText (const juce::String& name, double value)
{
    const auto v = (float) value;

    // Both names already end in a space and get another, and the zero-based step is shown one
    // higher, so value 0 reads "Start  1".
    if (name == "Start " || name == "Size ")
        return name + " " + juce::String ((int) v + 1);

    // The value is mapped by curveLogRange with bounds 0.01 and 10 and then shown as hertz.
    if (name == "loopSpdHz")
        return QvValueText::hertz (curveLogRange (v, 0.01f, 10.0f));

    if (name == "stepratemode2")
    {
        // Above the centre 1 up to 20, below it 1 down to 0.1.
        auto factor = 1.0f;

        // For v = 0.75 the factor is 1 + 19 × 0.5 = 10.5; for v = 0.25 it is 0.1 + 0.45 = 0.55;
        // exactly 0.5 keeps 1.
        if (v > 0.5f)
            factor = 1.0f + 19.0f * 2.0f * (v - 0.5f);
        else if (v < 0.5f)
            factor = 0.1f + 0.9f * 2.0f * v;

        // The factor is floored to hundredths, so 0.556 shows as x0.55.
        return "x" + juce::String (std::floor (factor * 100.0f) * 0.01f);
    }

    // The value is floored to whole percent: 0.257 shows 25 through threeDigits.
    if (name == "Swing")
        return "Swg : " + QvValueText::threeDigits ((int) std::floor (100.0f * v)) + "%";

    // Any other name shows only the name itself.
    return name;
}

void QvModule_CLAF_NumbBoxSlider::drawRotarySlider (juce::Graphics& g, int, int, int width, int height, float,
                                                    float, float, juce::Slider& slider)
{
    const auto sw = slider.getWidth(), sh = slider.getHeight();

    // The cache key is the width and height passed in, but the box and brackets use the slider's
    // own size. Corners are 30% of the slider height, truncated, and the thickness is 9% of the
    // height with a minimum of 1: a height of 20 gives 1.8.
    if (width != cachedWidth || height != cachedHeight)
    {
        cachedWidth = width;
        cachedHeight = height;
        bounds = { 0, 0, sw, sh };
        setCornerBrackets (bracketPath, { 0.0f, 0.0f, (float) sw, (float) sh }, (float) (int) (0.3f * (float) sh));
        bracketThickness = juce::jmax (0.09f * (float) height, 1.0f);
    }

    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    const auto lit = slider.isMouseOverOrDragging();
    const auto name = slider.getName();
    // The step-rate multiplier text is a little smaller, at 60% instead of 65% of the slider
    // height.
    const auto pointShare = name == "stepratemode2" ? 0.6f : 0.65f;

    g.setColour (slider.findColour (juce::Slider::textBoxTextColourId));
    const auto font = pointHeightFont ("Robot Bold", (float) (int) (pointShare * (float) sh));
    text.draw (g, slider, bounds, bracketThickness, font, &valueText);

    // While hovered or dragged, the brackets are fully opaque and 1.8 times as thick; otherwise
    // they are at 40% alpha and base thickness.
    g.setColour (slider.findColour (juce::Slider::textBoxOutlineColourId).withAlpha (lit ? 1.0f : 0.4f));
    g.strokePath (bracketPath, juce::PathStrokeType ((lit ? 1.8f : 1.0f) * bracketThickness,
                                                     juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
