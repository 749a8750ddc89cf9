/*
 * Draws the centre-zero knob, rebuilding its three paths only when geometry.update returns true.
 * These are the ring as two pie segments, the centre marker triangle, and the pointer bar in
 * knob-centred coordinates. Each paint draws the hover frame, ring, marker, the shared discs and
 * body, and the pointer rotated to the value. The caption and end labels follow for every slider
 * except one named "bal".
 */
#include "QvTarvex_CLAF_BipolarKnob.h"

void QvTarvex_CLAF_BipolarKnob::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                                  float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    if (geometry.update (x, y, width, height, slider))
    {
        const auto pi = juce::MathConstants<float>::pi;
        ringPath.clear();
        // The segments run from 1.3π to 1.95π and from 2.05π to 2.7π, leaving 0.1π open around 2π,
        // which is twelve o'clock. innerProportion 0.93 keeps the band thin at the square's edge.
        ringPath.addPieSegment (geometry.square, 1.3f * pi, 1.95f * pi, innerProportion);
        ringPath.closeSubPath();
        ringPath.addPieSegment (geometry.square, 2.05f * pi, 2.7f * pi, innerProportion);
        ringPath.closeSubPath();
        geometry.placeBody (ringPath);

        // Measured from the slider's top, not the knob area's: it points down into the ring's gap.
        const auto sw = (float) slider.getWidth();
        const auto a = (float) geometry.knobHeight;
        markerPath.clear();
        // Coordinates are truncated to whole pixels. With a slider width of 60 and a knobHeight of
        // 80, the top edge runs from x 26 to 33 at y 20, and the tip is at centreX, y 28.
        markerPath.startNewSubPath ((float) (int) (0.44f * sw), (float) (int) (0.25f * a));
        markerPath.lineTo ((float) (int) (0.56f * sw), (float) (int) (0.25f * a));
        markerPath.lineTo (geometry.centreX, (float) (int) (0.35f * a));
        markerPath.closeSubPath();

        const auto r = geometry.radius;
        pointerPath.clear();
        // The bar is built around the origin so that the paint-time rotation turns it about the
        // knob's centre. It is 0.24r wide and runs from 0.8r to 0.6r above the centre, near the
        // rim.
        pointerPath.addRectangle (-0.12f * r, -0.8f * r, 0.24f * r, 0.2f * r);
    }

    // sliderPos 0.5 gives the midpoint between the start and end angles, which is the zero
    // position.
    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    const auto thumb = slider.findColour (juce::Slider::thumbColourId);

    // The frame shows only while an enabled knob is hovered or dragged.
    if (slider.isMouseOverOrDragging() && slider.isEnabled())
        geometry.drawFrame (g, thumb);

    g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
    g.fillPath (ringPath);
    g.setColour (thumb.brighter (0.1f));
    g.fillPath (markerPath);
    geometry.drawDiscsAndBody (g, thumb);

    g.setColour (juce::Colour (0xffcfcfcf));
    g.fillPath (pointerPath, juce::AffineTransform::rotation (angle).translated (geometry.centreX, geometry.centreY));

    if (slider.getName() != "bal")
        drawLabels (g, slider);
}

void QvTarvex_CLAF_BipolarKnob::drawLabels (juce::Graphics& g, juce::Slider& slider)
{
    const auto captionHeight = (float) geometry.captionStrip.getHeight();
    const auto textColour = slider.findColour (juce::Slider::textBoxTextColourId);

    g.setFont (pointHeightFont ("Bold", 0.85f * captionHeight));
    g.setColour (textColour);
    g.drawFittedText (slider.getName(), geometry.captionStrip, juce::Justification::centred, 1, 0.5f);

    const auto sw = slider.getWidth(), sh = slider.getHeight();
    // The end labels sit in a strip from 83% to 93% of the slider's height, inset by 5% of its
    // width on each side: a 60 × 100 slider gives x 3, y 83, 54 wide and 10 tall.
    const auto inset = (int) (0.05f * (float) sw);
    const auto top = (int) (0.83f * (float) sh);
    const juce::Rectangle<int> endStrip (inset, top, juce::jmax (0, sw - 2 * inset), (int) (0.93f * (float) sh) - top);

    const auto name = slider.getName();
    const char* left = "-";
    const char* right = "+";
    // The letters for "Pan" and "Dry/Wet" use 0.8 of the caption height, and the default signs use
    // 0.9.
    auto pointFactor = 0.9f;

    if (name == "Pan")
    {
        left = "L";
        right = "R";
        pointFactor = 0.8f;
    }
    else if (name == "Dry/Wet")
    {
        left = "D";
        right = "W";
        pointFactor = 0.8f;
    }

    // The end labels are drawn at alpha 0xd9, slightly fainter than the caption.
    g.setColour (textColour.withAlpha ((juce::uint8) 0xd9));
    g.setFont (pointHeightFont ("Bold", pointFactor * captionHeight));
    g.drawFittedText (left, endStrip, juce::Justification::left, 1, 0.5f);
    g.drawFittedText (right, endStrip, juce::Justification::right, 1, 0.5f);
}
