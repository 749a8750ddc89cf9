/*
 * Draws the bipolar knob on the unipolar knob's cached geometry and body, swapping its track for
 * two arcs split at twelve o'clock and its value arc for one that grows outward from the edge of
 * the gap. buildTrack runs from updateGeometry only when the painted size changes, so the centre
 * marker and the strip for the side marks are rebuilt together with the track.
 */
#include "QvModule_CLAF_BiKnob.h"

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
// Half the gap's angle; the two track arcs stop at 1.92π and start again at 2.08π, 0.08π either
// side of twelve o'clock.
constexpr float gapHalf = 0.08f * pi;
} // namespace

void QvModule_CLAF_BiKnob::buildTrack()
{
    // Two arcs outlined together, leaving the gap on either side of twelve o'clock.
    juce::Path arcs;
    arcs.addCentredArc (centreX, centreY, 0.9f * radius, 0.9f * radius, 0.0f, 1.3f * pi, 1.92f * pi, true);
    arcs.addCentredArc (centreX, centreY, 0.9f * radius, 0.9f * radius, 0.0f, 2.08f * pi, 2.7f * pi, true);
    trackPath.clear();
    juce::PathStrokeType (0.108f * drawnWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (trackPath, arcs);

    const auto sw = (float) bounds.getWidth(), sh = (float) bounds.getHeight();
    markerPath.clear();
    // For a slider 100 wide and 100 high the triangle spans x 43 to 57 at y 23 and points down to
    // the centre at y 29.
    markerPath.addTriangle ((float) (int) (0.43f * sw), (float) (int) (0.23f * sh),
                            (float) (int) (0.57f * sw), (float) (int) (0.23f * sh),
                            centreX, (float) (int) (0.29f * sh));

    const auto m = (int) (0.05f * sw);
    // With width 100 the margin is 5, so the strip spans x 5 to 95; for height 100 it keeps the
    // bottom 15 rows minus the last one, 14 rows from y 85.
    auto strip = juce::Rectangle<int> (m, 0, juce::jmax (0, bounds.getWidth() - 2 * m), bounds.getHeight());
    strip.removeFromTop ((int) (0.85f * (float) strip.getHeight()));
    strip.removeFromBottom (1);
    sideMarkStrip = strip;
}

void QvModule_CLAF_BiKnob::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                             float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    updateGeometry (x, y, width, height, slider);

    // The background is this fixed colour rather than the slider's background colour that the
    // unipolar knob uses.
    g.fillAll (juce::Colour (0xff000000));

    const auto lit = slider.isMouseOverOrDragging() && slider.isEnabled();
    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    drawBody (g, angle, lit, slider);

    const auto track = slider.findColour (juce::Slider::trackColourId);

    // The value arc runs from the edge of the gap to the offset from twelve o'clock.
    const auto offset = (sliderPos - 0.5f) * (rotaryEndAngle - rotaryStartAngle);
    const auto thickness = 0.088f * drawnWidth;
    g.setColour (track);

    // With a rotary range of 1.4π, sliderPos 0.75 gives offset 0.35π, past gapHalf, so the arc
    // runs from 0.08π to 0.35π; positions within about 0.057 of the centre fall inside the gap and
    // draw no arc.
    if (sliderPos < 0.5f && offset < -gapHalf)
        g.fillPath (arcOutline (-gapHalf, offset, thickness));
    else if (sliderPos > 0.5f && offset > gapHalf)
        g.fillPath (arcOutline (gapHalf, offset, thickness));

    // Only an exact 0.5 gives the marker the full track colour; any other value, however near,
    // gives the darker shade.
    g.setColour (sliderPos == 0.5f ? track : track.darker (0.6f));
    g.fillPath (markerPath);

    const auto name = slider.getName();
    const auto markColour = track.darker (0.4f);
    const auto stripHeight = (float) sideMarkStrip.getHeight();

    auto drawMarks = [&] (const char* left, const char* right, float heightShare)
    {
        g.setColour (markColour);
        // The font height is the share of the strip height truncated to whole pixels; the "-" and
        // "+" marks ask for more than the strip's height.
        g.setFont (juce::Font ("Robot Bold", (float) (int) (heightShare * stripHeight), juce::Font::bold));
        g.drawFittedText (left, sideMarkStrip, juce::Justification::bottomLeft, 1, 0.3f);
        g.drawFittedText (right, sideMarkStrip, juce::Justification::bottomRight, 1, 0.3f);
    };

    if (name == "Pan")
        drawMarks ("L", "R", 0.92f);
    else if (name == "Width" || name == "Low" || name == "Mid" || name == "High" || name == "Gain"
             || name == "Input" || name == "Output")
        drawMarks ("-", "+", 1.1f);

    const auto sh = slider.getHeight();
    // The label takes the top rows left after removing 80 percent: height 100 gives a 20-row label
    // area.
    drawKnobLabel (g, { 0, 0, slider.getWidth(), juce::jmax (0, sh - (int) (0.8f * (float) sh)) }, name,
                   slider.findColour (juce::Slider::textBoxTextColourId));
}
