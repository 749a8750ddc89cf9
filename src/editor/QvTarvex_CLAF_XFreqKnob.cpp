/*
 * Draws the crossover knob straight from the paint bounds on every call, with no cached geometry.
 * It draws a light foot segment, the dark track, and a value segment in that same dark colour. For
 * an enabled slider it then adds a pointer rotated to the value.
 */
#include "QvTarvex_CLAF_XFreqKnob.h"

void QvTarvex_CLAF_XFreqKnob::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                                float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    const auto pi = juce::MathConstants<float>::pi;
    // The diameter is 74% of the height and the centre sits 37% down, so the ring touches the top
    // of the area. An area 100 high gives radius 37 centred at y + 37.
    const auto r = (float) height * 0.74f * 0.5f;
    const auto centreX = (float) x + 0.5f * (float) width;
    const auto centreY = (float) y + 0.37f * (float) height;
    const juce::Rectangle<float> square (centreX - r, centreY - r, 2.0f * r, 2.0f * r);
    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);

    const auto fillSegment = [&] (float from, float to, juce::Colour colour)
    {
        juce::Path segment;
        segment.addPieSegment (square, from, to, 0.87f);
        segment.closeSubPath();
        g.setColour (colour);
        g.fillPath (segment);
    };

    // The foot runs from −0.8π back to −1.2π, that is 0.8π to 1.2π. This sits inside the 0.7π to
    // 1.3π gap left by the track, which covers 1.3π to 2.7π.
    fillSegment (-0.8f * pi, -1.2f * pi, juce::Colour (0xcca3a3a3));
    fillSegment (1.3f * pi, 2.7f * pi, juce::Colour (0xff474747));
    // The value segment lies in the track's own colour, so the value shows by the pointer alone.
    fillSegment (rotaryStartAngle, angle, juce::Colour (0xff474747));

    // A disabled knob shows only the ring, with no pointer.
    if (! slider.isEnabled())
        return;

    juce::Path pointer;
    pointer.addRectangle (-0.09f * r, -0.8f * r, 0.18f * r, 0.6f * r);

    // Enabled is already required above, so only mouse-over or a pressed button decides the
    // pointer colour.
    const auto active = slider.isMouseOver() || slider.isMouseButtonDown();
    g.setColour (active ? slider.findColour (juce::Slider::thumbColourId) : juce::Colour (0x7affffff));
    g.fillPath (pointer, juce::AffineTransform::rotation (angle).translated (centreX, centreY));
}
