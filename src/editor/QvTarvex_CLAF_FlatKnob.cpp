/*
 * Draws a flat knob from shapes cached per size. drawRotarySlider calls rebuild when the width or
 * height changes, and rebuild sets the centre and radius, the full track outline, the
 * corner-bracket frame and a square cap area inside the track. strokedArc turns any angle range
 * into a filled outline at the track's thickness, so the cached track and the value arc built on
 * each paint line up exactly.
 */
#include "QvTarvex_CLAF_FlatKnob.h"
#include "QvKnobDrawing.h"

juce::Path QvTarvex_CLAF_FlatKnob::strokedArc (float fromAngle, float toAngle) const
{
    juce::Path arc;
    // The arc lies at 0.9 of radius, and the final true starts it as a new sub-path.
    arc.addCentredArc (centreX, centreY, 0.9f * radius, 0.9f * radius, 0.0f, fromAngle, toAngle, true);

    juce::Path outline;
    // The stroke is converted into a filled outline so that the track can be cached and drawn with
    // fillPath.
    juce::PathStrokeType (trackThickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (outline, arc, {}, 1.0f);
    return outline;
}

void QvTarvex_CLAF_FlatKnob::rebuild (int x, int y, int width, int height, const juce::Slider& slider)
{
    cachedWidth = width;
    cachedHeight = height;

    const auto sw = slider.getWidth(), sh = slider.getHeight();
    // The radius is 37% of the height, and the centre sits at 62% of it: a height of 100 gives a
    // radius of 37 and a centre at y + 62.
    radius = (float) height * 0.74f * 0.5f;
    centreX = (float) x + 0.5f * (float) width;
    centreY = (float) y + 0.62f * (float) height;
    // The thickness follows the width, so a width of 100 gives 10.8.
    trackThickness = 0.108f * (float) width;

    const auto pi = juce::MathConstants<float>::pi;
    trackPath = strokedArc (1.3f * pi, 2.7f * pi);

    // Brackets from the top line at 0.21 of the height down to the last row.
    const auto top = (float) (int) (0.21f * (float) sh);
    // For a 100 × 200 slider, the rectangle starts at y 42 and is 157 tall, which puts its bottom
    // on row 199; the last argument is 14.
    setCornerBrackets (framePath, { 0.0f, top, (float) sw, (float) (sh - 1) - top }, (float) (int) (0.14f * (float) sw));

    // The cap is the track's inside, made square and centred on the knob.
    const auto s = (float) juce::jmax (1, (int) (0.2f * (float) sw));
    const auto inside = trackPath.getBounds().reduced (s);
    // Taking the width for both sides keeps the cap round. The open bottom of the arc makes the
    // track's bounds shorter than they are wide.
    capArea = juce::Rectangle<float> (inside.getWidth(), inside.getWidth()).withCentre ({ centreX, centreY });
}

void QvTarvex_CLAF_FlatKnob::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                               float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    if (width != cachedWidth || height != cachedHeight)
        rebuild (x, y, width, height, slider);

    const auto enabled = slider.isEnabled();
    const auto highlighted = slider.isMouseOverOrDragging() && enabled;
    const auto track = slider.findColour (juce::Slider::trackColourId);
    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    const juce::PathStrokeType thinLine (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

    if (highlighted)
    {
        g.setColour (slider.findColour (juce::Slider::textBoxHighlightColourId));
        g.strokePath (framePath, thinLine);
    }

    g.setColour (slider.findColour (juce::Slider::textBoxOutlineColourId));
    g.fillPath (trackPath);

    const auto r = radius;
    juce::Path pointer;
    // The bar is 0.24r wide and 0.65r long, runs through the knob's centre, and has corners
    // rounded by 4.
    pointer.addRoundedRectangle (-0.12f * r, -0.33f * r, 0.24f * r, 0.65f * r, 4.0f, 4.0f, true, true, true, true);
    pointer.applyTransform (juce::AffineTransform::rotation (angle).translated (centreX, centreY));

    // When hovered, the cap is filled and the pointer is dark. Otherwise the cap and pointer are
    // only outlined, in the track colour at alpha 0x33.
    if (highlighted)
    {
        g.setColour (track.withAlpha ((juce::uint8) 0xb3));
        g.fillEllipse (capArea);
        g.setColour (juce::Colour (0xaf000000));
        g.fillPath (pointer);
    }
    else
    {
        g.setColour (track.withAlpha ((juce::uint8) 0x33));
        g.drawEllipse (capArea, 1.0f);
        g.strokePath (pointer, thinLine);
    }

    // The value arc changes with every value, so it is built on each paint; a disabled knob shows
    // none.
    if (enabled)
    {
        g.setColour (track);
        g.fillPath (strokedArc (rotaryStartAngle, angle));
    }

    const auto sh = slider.getHeight();
    // The caption strip is the top 19% of the slider's height, and jmin keeps it from going
    // negative.
    const juce::Rectangle<int> captionStrip (0, 0, slider.getWidth(), sh - juce::jmin (sh, (int) (0.81f * (float) sh)));
    const auto text = slider.findColour (juce::Slider::textBoxTextColourId);
    // A disabled knob shows "----" in place of its name, at a lower alpha.
    drawKnobCaption (g, captionStrip, enabled ? slider.getName() : juce::String ("----"), text.withAlpha (enabled ? 0.7f : 0.4f));
}
