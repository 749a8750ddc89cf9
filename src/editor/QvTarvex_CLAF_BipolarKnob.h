#pragma once

#include "QvCLAF_Base.h"
#include "QvKnobDrawing.h"

// Centre-zero knobs (levels, pan, dry/wet): the normal knob's body with a ring split at twelve
// o'clock, a small triangle marking the centre, a single light pointer, and end labels under the knob
// ("L"/"R" for "Pan", "D"/"W" for "Dry/Wet", "-"/"+" otherwise).
class QvTarvex_CLAF_BipolarKnob : public QvCLAF_Base
{
public:
    QvTarvex_CLAF_BipolarKnob() = default;
    ~QvTarvex_CLAF_BipolarKnob() override = default;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

private:
    void drawLabels (juce::Graphics& g, juce::Slider& slider);

    ShadedKnobGeometry geometry;
    const float innerProportion = 0.93f;
    juce::Path ringPath, markerPath, pointerPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_CLAF_BipolarKnob)
};
