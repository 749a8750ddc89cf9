#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <vector>

// Drawing pieces shared by the knob and slider looks. Angles are radians clockwise from twelve o'clock.

// Replaces the path by four open corner brackets around the rectangle, each arm armLength long on
// both sides of its corner, in the order top-left, bottom-left, top-right, bottom-right.
void setCornerBrackets (juce::Path& path, juce::Rectangle<float> area, float armLength);

// The text of a number box (a slider drawn as a box with corner brackets, or a frame, at its edges):
// centred in the box less its brackets at their thickest (under the mouse, 1.8 times edgeThickness) and
// as much clear space again, in the font given or, where the widest text the box shows over its range
// would not fit there, in that font made just small enough, so that the size stays put while the value
// changes. The widest text is found once per box name and range. Message thread only.
class NumberBoxText
{
public:
    using TextOf = juce::String (*) (const juce::String& name, double value);

    void draw (juce::Graphics& g, const juce::Slider& slider, juce::Rectangle<int> box, float edgeThickness,
               juce::Font font, TextOf textOf);

private:
    std::map<juce::String, juce::String> widestTexts;
};

// The corner brackets of the normal and bipolar knobs: arms w * fraction long.
void drawKnobCornerFrame (juce::Path& path, juce::Rectangle<float> area, float fraction);

// Blurred drop-shadow masks of knob bodies by their exact geometry, so that knobs of one size blur
// theirs once between them instead of on every paint. Shared by every knob look while one exists.
// Message thread only.
class KnobShadowCache
{
public:
    // Draws the shadow of the path as juce::DropShadow::drawForPath would, to the pixel.
    void draw (juce::Graphics& g, const juce::Path& path, const juce::DropShadow& shadow);

private:
    struct Entry
    {
        juce::Rectangle<float> bounds;
        juce::Point<int> offset;
        int radius = 0;
        juce::Image mask;
    };

    std::vector<Entry> entries;
};

// The shadowed three-dimensional body inside the bounds of an ellipse path, topped by a cap in the
// given colour darkened a little. The gradients are anchored at the slider's origin, not the body's.
void drawKnobBody (juce::Graphics& g, const juce::Path& body, juce::Colour capColour, KnobShadowCache& shadows);

// A knob's caption: bold, fitted into one line of the rectangle.
void drawKnobCaption (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& text, juce::Colour colour);

// The size-dependent parts that the normal and bipolar knobs share, kept between paints. From the
// draw area (x, y, w, h) and the slider's own size: a caption strip at the top, a gap, then the knob
// area holding the knob, its corner brackets and its shadowed body.
struct ShadedKnobGeometry
{
    // Rebuilds when the drawn size differs from the last one and says so; the look then rebuilds its
    // ring and pointers and calls placeBody with the ring.
    bool update (int x, int y, int w, int h, const juce::Slider& slider);

    // The dark discs under the body (disc A 0.84 of the ring's width, disc B 0.96 of disc A) and the
    // body ellipse in disc B, all centred on the knob.
    void placeBody (const juce::Path& ring);

    // Corner brackets in the thumb colour while highlighted, then the dark discs and the body.
    void drawFrame (juce::Graphics& g, juce::Colour thumb) const;
    void drawDiscsAndBody (juce::Graphics& g, juce::Colour thumb) const;

    int cachedWidth = 0, cachedHeight = 0;
    juce::Rectangle<int> captionStrip;
    int knobTop = 0, knobHeight = 0;
    float radius = 0.0f;
    float centreX = 0.0f, centreY = 0.0f;
    juce::Rectangle<float> square; // (centre - r, 2r): where the ring lies
    juce::Path framePath;
    float frameThickness = 0.0f;
    juce::Rectangle<float> discA, discB;
    juce::Path bodyPath;
    juce::SharedResourcePointer<KnobShadowCache> shadows;
};
