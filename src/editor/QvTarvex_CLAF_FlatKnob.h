#pragma once

#include "QvCLAF_Base.h"

// The effect unit's knobs: a stroked arc track with the value arc over it, a cap with a bar pointer,
// and the knob's name as caption ("----" while disabled). Under the mouse the cap fills and corner
// brackets appear.
class QvTarvex_CLAF_FlatKnob : public QvCLAF_Base
{
public:
    QvTarvex_CLAF_FlatKnob() = default;
    ~QvTarvex_CLAF_FlatKnob() override = default;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

private:
    void rebuild (int x, int y, int width, int height, const juce::Slider& slider);
    juce::Path strokedArc (float fromAngle, float toAngle) const;

    int cachedWidth = 0, cachedHeight = 0;
    float radius = 0.0f;
    float centreX = 0.0f, centreY = 0.0f;
    float trackThickness = 0.0f;
    juce::Rectangle<float> capArea;
    juce::Path trackPath, framePath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_CLAF_FlatKnob)
};
