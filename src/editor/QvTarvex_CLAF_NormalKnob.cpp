/*
 * Paints the main knobs from a shared ShadedKnobGeometry. When update reports a change, the
 * outline ring and the two pointer rectangles are rebuilt in radius units. Each paint then draws
 * the hover frame, the ring, the discs and body, and the pointer rotated to the value angle. Last
 * come the caption or the filter-mode labels.
 */
#include "QvTarvex_CLAF_NormalKnob.h"

void QvTarvex_CLAF_NormalKnob::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                                 float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    // The paths are rebuilt only when update returns true; otherwise the ones from an earlier
    // paint are reused.
    if (geometry.update (x, y, width, height, slider))
    {
        const auto pi = juce::MathConstants<float>::pi;
        ringPath.clear();
        // The ring spans 1.25π to 2.75π, which is 270 degrees with its gap centred at six o'clock.
        ringPath.addPieSegment (geometry.square, 1.25f * pi, 2.75f * pi, innerProportion);
        ringPath.closeSubPath();
        geometry.placeBody (ringPath);

        const auto r = geometry.radius;
        smallPointer.clear();
        // Both pointers are laid out around the origin, pointing up from 0.82 of the radius, so a
        // single rotation plus translation places them. The larger black one is drawn first and
        // frames the smaller light one.
        smallPointer.addRectangle (-0.12f * r, -0.82f * r, 0.24f * r, 0.2f * r);
        largePointer.clear();
        largePointer.addRectangle (-0.14f * r, -0.82f * r, 0.28f * r, 0.23f * r);
    }

    // With start 1.3π, end 2.7π and sliderPos 0.5, the angle is 2π, which points straight up.
    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    const auto thumb = slider.findColour (juce::Slider::thumbColourId);

    if (slider.isMouseOverOrDragging() && slider.isEnabled())
        geometry.drawFrame (g, thumb);

    g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
    g.fillPath (ringPath);
    geometry.drawDiscsAndBody (g, thumb);

    const auto pointerTransform = juce::AffineTransform::rotation (angle).translated (geometry.centreX, geometry.centreY);
    g.setColour (juce::Colour (0xff000000));
    g.fillPath (largePointer, pointerTransform);
    g.setColour (juce::Colour (0xffcfcfcf));
    g.fillPath (smallPointer, pointerTransform);

    // A slider named "bal" gets no caption at all.
    if (slider.getName() != "bal")
        drawLabels (g, slider);
}

void QvTarvex_CLAF_NormalKnob::drawLabels (juce::Graphics& g, juce::Slider& slider)
{
    g.setFont (pointHeightFont ("Bold", 0.8f * (float) geometry.captionStrip.getHeight()));
    g.setColour (slider.findColour (juce::Slider::textBoxTextColourId));

    // The state-variable mode knob morphs band-pass (top) into low-pass and high-pass (bottom corners).
    if (slider.getName() != "SVF_MODE")
    {
        g.drawFittedText (slider.getName(), geometry.captionStrip, juce::Justification::centred, 1, 0.5f);
        return;
    }

    const auto sw = slider.getWidth(), sh = slider.getHeight();
    const auto top = (int) (0.8f * (float) sh);
    // The strip is the slider's bottom fifth, one pixel in from each side: a slider 60 high gives
    // top 48 and a strip 12 high.
    const juce::Rectangle<int> bottomStrip (1, top, juce::jmax (0, sw - 2), juce::jmax (0, sh - top));

    g.setFont (pointHeightFont ("Bold", 0.57f * (float) bottomStrip.getHeight()));
    g.drawFittedText ("BP", geometry.captionStrip, juce::Justification::centredBottom, 1, 0.3f);
    g.drawFittedText ("LP", bottomStrip, juce::Justification::bottomLeft, 1, 0.3f);
    g.drawFittedText ("HP", bottomStrip, juce::Justification::bottomRight, 1, 0.3f);
}
