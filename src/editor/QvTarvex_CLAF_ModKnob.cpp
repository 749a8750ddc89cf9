/*
 * Draws the modulation-depth knob. rebuild caches the ring, the square the arcs are laid in, the
 * caption area and the bracket path whenever the paint size changes. drawRotarySlider then builds
 * only the value segment on each paint, because it depends on sliderPos. The ring's two halves
 * leave gaps around twelve and six o'clock, and the value segment grows out of the top gap towards
 * either side.
 */
#include "QvTarvex_CLAF_ModKnob.h"
#include "QvKnobDrawing.h"

QvTarvex_CLAF_ModKnob::QvTarvex_CLAF_ModKnob()
    : segmentAngles { 1.05f * juce::MathConstants<float>::pi, 1.95f * juce::MathConstants<float>::pi,
                      2.05f * juce::MathConstants<float>::pi, 2.95f * juce::MathConstants<float>::pi }
{
}

void QvTarvex_CLAF_ModKnob::rebuild (int x, int y, int width, int height, const juce::Slider& slider)
{
    cachedWidth = width;
    cachedHeight = height;

    const auto sw = slider.getWidth(), sh = slider.getHeight();
    // Integer halves are taken before subtracting 2. A 40 by 30 area gives min(15, 20) − 2 = 13,
    // which leaves a two-pixel margin on the shorter side.
    radius = (float) (juce::jmin (height / 2, width / 2) - 2);
    const auto centreX = (float) x + 0.5f * (float) width;
    const auto centreY = (float) y + 0.5f * (float) height;
    square = { centreX - radius, centreY - radius, 2.0f * radius, 2.0f * radius };

    ringPath.clear();
    ringPath.addPieSegment (square, segmentAngles[0], segmentAngles[1], innerProportion);
    ringPath.closeSubPath();
    ringPath.addPieSegment (square, segmentAngles[2], segmentAngles[3], innerProportion);
    ringPath.closeSubPath();

    // The inset comes from the paint width but is applied to the slider's own bounds. A width of
    // 50 gives A = 10, and for a 50 by 50 slider a 30 by 30 text area.
    const auto A = (int) (0.2f * (float) width);
    textArea = { A, A, juce::jmax (0, sw - 2 * A), juce::jmax (0, sh - 2 * A) };

    // The bracket arm length is 18% of the slider width, truncated to whole pixels: a width of 50
    // gives 9.
    setCornerBrackets (framePath, { 0.0f, 0.0f, (float) sw, (float) sh }, (float) (int) (0.18f * (float) sw));

    frameThickness = juce::jmax (1.0f, 0.07f * (float) width);
}

void QvTarvex_CLAF_ModKnob::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                              float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    // The cache is keyed on width and height alone, so a call at the same size reuses the ring,
    // square, text area and brackets from the last rebuild.
    if (width != cachedWidth || height != cachedHeight)
        rebuild (x, y, width, height, slider);

    // sliderPos 0.5 is zero depth; the deviation is the angle from there.
    const auto deviation = (rotaryEndAngle - rotaryStartAngle) * (sliderPos - 0.5f);
    // A disabled knob is never highlighted, so it keeps the plain text colour and gets no corner
    // brackets.
    const auto highlighted = slider.isMouseOverOrDragging() && slider.isEnabled();

    const auto outline = slider.findColour (juce::Slider::textBoxOutlineColourId);
    const auto track = slider.findColour (juce::Slider::trackColourId);
    const auto text = highlighted ? track : slider.findColour (juce::Slider::textBoxTextColourId);
    const auto highlight = slider.findColour (juce::Slider::textBoxHighlightColourId);

    if (highlighted)
    {
        g.setColour (highlight.brighter (0.3f));
        g.strokePath (framePath, juce::PathStrokeType (frameThickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    g.setColour (outline);
    g.fillPath (ringPath);

    // The segment starts inside the ring's top gap, 0.1 radian to the side it grows towards.
    const auto from = sliderPos < 0.5f ? -0.1f : (sliderPos > 0.5f ? 0.1f : 0.0f);
    // The segment runs from "from" to deviation, so at sliderPos 0.5 both are 0 and nothing shows.
    // With the 1.4π travel that addKnob sets and sliderPos 0.75, deviation is 0.35π (about 1.1
    // rad), so the fill runs from 0.1 to about 1.1 rad.
    juce::Path segment;
    segment.addPieSegment (square, from, deviation, innerProportion);
    segment.closeSubPath();
    g.setColour (track.withAlpha ((juce::uint8) 0xc5));
    g.fillPath (segment);

    g.setFont (pointHeightFont ("Bold", 0.88f * (float) textArea.getHeight()));
    // Highlighted text takes the track colour at full strength; otherwise the text-box colour is
    // darkened.
    g.setColour (highlighted ? text : text.darker (0.6f));
    // The name is drawn on one line and may be squeezed to 0.3 of its normal width before it is
    // truncated.
    g.drawFittedText (slider.getName(), textArea, juce::Justification::centred, 1, 0.3f);
}
