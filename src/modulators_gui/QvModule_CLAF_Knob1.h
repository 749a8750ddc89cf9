#pragma once

#include "editor/QvCLAF_Base.h"

// The unipolar knob of the LFO and envelope-follower pages: a thick arc track with the value arc on
// it, a face and a pointer that light up under the mouse, corner brackets while lit, and the knob's
// name as its label in the top fifth. Colours come from the slider: background, track outline
// (textBoxOutline), value and face (track), brackets (textBoxHighlight), label (textBoxText).
//
// One look paints a row of equal knobs, so the size-dependent geometry is kept between paints and
// rebuilt only when the painted size changes.
class QvModule_CLAF_Knob1 : public QvCLAF_Base
{
public:
    QvModule_CLAF_Knob1() = default;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    // "Bold" at point size 0.8 x the area's height, fitted and centred.
    static void drawKnobLabel (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& text, juce::Colour colour);

protected:
    // The arc of radius 0.9 r around the centre between the two angles, as the outline of its stroke.
    juce::Path arcOutline (float fromAngle, float toAngle, float thickness) const;

    // Rebuilds the shared geometry (and the track through buildTrack) when the size differs; true
    // when it did.
    bool updateGeometry (int x, int y, int width, int height, const juce::Slider& slider);
    virtual void buildTrack();

    // Steps shared by both knobs: brackets, track, pointer and face, then the value arc's colour is
    // the caller's to fill, then the label.
    void drawBody (juce::Graphics& g, float angle, bool lit, const juce::Slider& slider) const;

    int cachedWidth = 0, cachedHeight = 0;
    juce::Rectangle<int> bounds;
    float radius = 0.0f, centreX = 0.0f, centreY = 0.0f, drawnWidth = 0.0f;
    juce::Path trackPath, bracketPath;
    juce::Rectangle<float> face;
    float pointerWidth = 0.0f, pointerLength = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvModule_CLAF_Knob1)
};
