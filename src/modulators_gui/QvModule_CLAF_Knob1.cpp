/*
 * Draws the unipolar knob from geometry cached per painted size. updateGeometry computes the
 * centre, radius, corner brackets, face and pointer size and calls the virtual buildTrack for the
 * track path; drawBody then paints brackets, track, face and pointer, and drawRotarySlider adds
 * the value arc and the label. The bipolar knob reuses these members and steps, overriding
 * buildTrack and the paint.
 */
#include "QvModule_CLAF_Knob1.h"

namespace
{
// The track spans 1.4π, from 0.7π left of twelve o'clock to 0.7π right of it, symmetric about the
// top.
constexpr float trackStart = juce::MathConstants<float>::pi * 1.3f;
constexpr float trackEnd = juce::MathConstants<float>::pi * 2.7f;

// An open three-point line, used for the L-shaped corner brackets.
void addPolyline (juce::Path& p, juce::Point<float> a, juce::Point<float> b, juce::Point<float> c)
{
    p.startNewSubPath (a);
    p.lineTo (b);
    p.lineTo (c);
}
} // namespace

void QvModule_CLAF_Knob1::drawKnobLabel (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& text,
                                         juce::Colour colour)
{
    // pointHeightFont receives 80 percent of the area height as its point size.
    g.setFont (pointHeightFont ("Bold", 0.8f * (float) area.getHeight()));
    g.setColour (colour);
    g.drawFittedText (text, area, juce::Justification::centred, 1, 0.3f);
}

juce::Path QvModule_CLAF_Knob1::arcOutline (float fromAngle, float toAngle, float thickness) const
{
    juce::Path arc;
    // Every arc sits at 90 percent of the radius, so the track and the value arcs overlap exactly.
    arc.addCentredArc (centreX, centreY, 0.9f * radius, 0.9f * radius, 0.0f, fromAngle, toAngle, true);
    juce::Path outline;
    juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (outline, arc);
    return outline;
}

void QvModule_CLAF_Knob1::buildTrack()
{
    trackPath = arcOutline (trackStart, trackEnd, 0.108f * drawnWidth);
}

bool QvModule_CLAF_Knob1::updateGeometry (int x, int y, int width, int height, const juce::Slider& slider)
{
    // The cache key is the painted width and height alone, so a change of x, y or slider size at
    // the same width and height keeps the old geometry.
    if (width == cachedWidth && height == cachedHeight)
        return false;

    cachedWidth = width;
    cachedHeight = height;

    const auto sw = slider.getWidth(), sh = slider.getHeight();
    const auto w = (float) width, h = (float) height;
    bounds = { 0, 0, sw, sh };
    drawnWidth = w;
    // The radius is 37 percent of the painted height, and the centre sits at 62 percent of it,
    // leaving the top free for the label: height 100 gives radius 37 and centre y 62 below y.
    radius = 0.74f * h * 0.5f;
    centreX = (float) x + 0.5f * w;
    centreY = (float) y + 0.62f * h;

    buildTrack();

    // For a slider 80 wide and 100 high, R is 21 and S is 11, so the top-left bracket runs from
    // (0, 32) up to (0, 21) and right to (11, 21).
    const auto R = (float) (int) (0.21f * (float) sh);
    const auto S = (float) (int) (0.14f * (float) sw);
    // The bottom brackets sit on row sh minus 1 so that their one-pixel stroke stays inside the
    // slider.
    const auto right = (float) sw, bottom = (float) (sh - 1);
    bracketPath.clear();
    addPolyline (bracketPath, { 0.0f, R + S }, { 0.0f, R }, { S, R });
    addPolyline (bracketPath, { 0.0f, bottom - S }, { 0.0f, bottom }, { S, bottom });
    addPolyline (bracketPath, { right, R + S }, { right, R }, { right - S, R });
    addPolyline (bracketPath, { right, bottom - S }, { right, bottom }, { right - S, bottom });

    // The face is the track's width less twice a margin of 20 percent of the slider width, at
    // least 1 pixel, and never below zero.
    const auto d = juce::jmax (0.0f, trackPath.getBounds().getWidth() - 2.0f * (float) juce::jmax ((int) (0.2f * (float) sw), 1));
    face = juce::Rectangle<float> (d, d).withCentre ({ centreX, centreY });

    pointerWidth = 0.12f * 2.0f * radius;
    pointerLength = 0.65f * radius;
    return true;
}

void QvModule_CLAF_Knob1::drawBody (juce::Graphics& g, float angle, bool lit, const juce::Slider& slider) const
{
    if (lit)
    {
        g.setColour (slider.findColour (juce::Slider::textBoxHighlightColourId));
        g.strokePath (bracketPath, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    g.setColour (slider.findColour (juce::Slider::textBoxOutlineColourId));
    g.fillPath (trackPath);

    juce::Path pointer;
    // Before rotation the pointer runs from 0.33 r above the centre to 0.32 r below it, so
    // rotating about the origin turns it around the knob's centre.
    pointer.addRoundedRectangle (-0.5f * pointerWidth, -0.33f * radius, pointerWidth, pointerLength, 4.0f);
    pointer.applyTransform (juce::AffineTransform::rotation (angle).translated (centreX, centreY));

    const auto track = slider.findColour (juce::Slider::trackColourId);

    if (lit)
    {
        // Lit, the face is filled partly opaque in the track colour and the pointer is drawn dark
        // on top of it.
        g.setColour (track.withAlpha ((juce::uint8) 0xb3));
        g.fillEllipse (face);
        g.setColour (juce::Colour (0xff111111));
        g.fillPath (pointer);
    }
    else
    {
        // Unlit, the face and pointer are only faint outlines in the track colour.
        g.setColour (track.withAlpha ((juce::uint8) 0x33));
        g.drawEllipse (face, 1.0f);
        g.strokePath (pointer, juce::PathStrokeType (1.0f));
    }
}

void QvModule_CLAF_Knob1::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                            float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    updateGeometry (x, y, width, height, slider);

    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    const auto lit = slider.isMouseOverOrDragging() && slider.isEnabled();
    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    drawBody (g, angle, lit, slider);

    g.setColour (slider.findColour (juce::Slider::trackColourId));
    // The value arc runs from the start angle to the current angle, so at position 0 it has no
    // length.
    g.fillPath (arcOutline (rotaryStartAngle, angle, 0.108f * drawnWidth));

    const auto sh = slider.getHeight();
    drawKnobLabel (g, { 0, 0, slider.getWidth(), juce::jmax (0, sh - (int) (0.8f * (float) sh)) }, slider.getName(),
                   slider.findColour (juce::Slider::textBoxTextColourId));
}
