#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Drawing pieces shared by the knob looks. Angles are radians clockwise from twelve o'clock.

// Replaces the path by four open corner brackets around the rectangle, each arm w * fraction long.
void drawKnobCornerFrame (juce::Path& path, juce::Rectangle<float> area, float fraction);

// The shadowed three-dimensional body inside the bounds of an ellipse path, topped by a cap in the
// given colour darkened a little. The gradients are anchored at the slider's origin, not the body's.
void drawKnobBody (juce::Graphics& g, const juce::Path& body, juce::Colour capColour);

// A knob's caption: bold, fitted into one line of the rectangle.
void drawKnobCaption (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& text, juce::Colour colour);

// Where the normal and bipolar knobs put their parts, from the draw area (x, y, w, h) and the slider's
// own size (sw, sh): a caption strip at the top, a gap, then the knob area holding the knob.
struct KnobLayout
{
    KnobLayout (int x, int y, int w, int h, int sw, int sh);

    juce::Rectangle<int> captionStrip;
    int knobTop;
    int knobHeight;
    float radius;
    float centreX, centreY;
    juce::Rectangle<float> square;      // (centre - r, 2r): where the ring lies
    juce::Rectangle<float> frameArea;   // the corner brackets' rectangle
};

// The dark discs under the body: disc A 0.84 of the ring's width, disc B 0.96 of disc A, both centred.
void knobDiscs (const juce::Path& ring, float centreX, float centreY, juce::Rectangle<float>& discA, juce::Rectangle<float>& discB);
