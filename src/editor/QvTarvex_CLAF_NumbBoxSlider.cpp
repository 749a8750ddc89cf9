/*
 * Draws the number boxes. valueText maps a slider name and a 0..1 value to the shown string, and
 * textHeightShare picks the font size. rebuild caches the box and the bracket path on a size
 * change. drawRotarySlider fills the box, passes the text drawing to the NumberBoxText member with
 * valueText as the formatter, and then strokes the brackets. The "Smth" box instead gets only a
 * frame while under the mouse.
 */
#include "QvTarvex_CLAF_NumbBoxSlider.h"
#include "QvKnobDrawing.h"
#include "QvValueText.h"
#include "shared_dsp/ValueCurves.h"
#include <cmath>

juce::String QvTarvex_CLAF_NumbBoxSlider::valueText (const juce::String& name, double value)
{
    // The percentage is rounded down after a single-precision product, so 0.29 shows 29 and 0.999 never 100.
    const auto percent = (int) std::floor ((float) (value * 100.0));
    const auto padded = QvValueText::threeDigits (percent);

    // These names carry a trailing space and match only that exact text. The value maps onto 1 to
    // 16: 0 gives 1, 0.5 gives 8 (8.5 truncated), and 1.0 gives 16.
    if (name == "Start " || name == "Size ")
        return name + " " + juce::String ((int) (value * 15.0 + 1.0));

    // Maps 0..1 onto 0.01..5.00 Hz and floors at hundredths. For example, 0.5 gives 2.505, then
    // 250.5 floored to 250, so 2.50 before formatting.
    if (name == "loopSpdHz")
        return juce::String (std::floor ((float) ((value * 4.99 + 0.01) * 100.0)) * 0.01) + "Hz";

    if (name == "LFO Rate")
        return QvValueText::hertz (curveLogRange ((float) value, 0.01f, 20.0f));

    if (name == "Smth")
        return name + " " + juce::String (percent) + "%";

    if (name == "Percent" || name == "Rnd Range")
        return juce::String (percent) + "%";

    if (name == "Dual Smth")
        return "Smth : " + padded + "%";

    if (name == "Reso")
        return "Reso : " + padded;

    if (name == "Drive")
        return "Drive : " + padded;

    if (name == "Cutoff Smooth")
        return "Cutoff Smooth  :  " + padded + "%";

    if (name == "Gain" || name == "Attack" || name == "Release")
        return juce::String (percent);

    if (name == "Swing")
        return "Swg : " + padded + "%";

    // Any other name is shown as it stands, without its value.
    return name;
}

float QvTarvex_CLAF_NumbBoxSlider::textHeightShare (const juce::String& name) noexcept
{
    if (name == "LFO Rate" || name == "Smth")
        return 0.6f;

    if (name == "Rnd Range")
        return 0.86f;

    return 0.65f;
}

void QvTarvex_CLAF_NumbBoxSlider::rebuild (int width, int height, const juce::Slider& slider)
{
    cachedWidth = width;
    cachedHeight = height;

    const auto sw = (float) slider.getWidth(), sh = (float) slider.getHeight();
    // The box is the slider's whole local area, taken from the slider and not from the paint size
    // passed in.
    box = slider.getLocalBounds();

    // The bracket arms are 30% of the slider height, truncated: a box 20 high gives 6-pixel arms.
    setCornerBrackets (bracketPath, { 0.0f, 0.0f, sw, sh }, (float) (int) (0.3f * sh));

    // The thickness is at least one pixel; a box 20 high gives 1.8.
    bracketThickness = juce::jmax (1.0f, 0.09f * (float) height);
}

void QvTarvex_CLAF_NumbBoxSlider::drawRotarySlider (juce::Graphics& g, int, int, int width, int height, float,
                                                    float, float, juce::Slider& slider)
{
    // Only a change of width or height rebuilds; the box and brackets otherwise come from the last
    // rebuild.
    if (width != cachedWidth || height != cachedHeight)
        rebuild (width, height, slider);

    const auto name = slider.getName();
    const auto isSmoothBox = name == "Smth";

    g.fillAll (juce::Colour (isSmoothBox ? 0xff000000 : 0xff2f3337));

    const auto hovered = slider.isMouseOverOrDragging();
    const auto textColour = slider.findColour (juce::Slider::textBoxTextColourId);

    g.setColour (textColour);
    // The point height is a share of the slider height: the default 0.65 of a box 20 high gives 13
    // points.
    const auto font = g.getCurrentFont().withPointHeight (textHeightShare (name) * (float) slider.getHeight());
    // The smoothing box's edge is its one-pixel frame.
    text.draw (g, slider, box, isSmoothBox ? 1.0f : bracketThickness, font, &valueText);

    if (isSmoothBox)
    {
        // The hover state here ignores the enabled state, so a disabled "Smth" box still shows its
        // frame under the mouse.
        if (hovered)
        {
            g.setColour (textColour.withAlpha (0.45f));
            g.drawRect (box, 1);
        }

        return;
    }

    // Every other box always shows its brackets. They are at 40% alpha when idle, and fully opaque
    // and 1.8 times thicker while hovered or dragged.
    g.setColour (slider.findColour (juce::Slider::textBoxOutlineColourId).withAlpha (hovered ? 1.0f : 0.4f));
    g.strokePath (bracketPath, juce::PathStrokeType ((hovered ? 1.8f : 1.0f) * bracketThickness,
                                                     juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
