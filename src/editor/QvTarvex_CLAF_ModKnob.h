#pragma once

#include "QvCLAF_Base.h"

// The small modulation-depth knobs "1" and "2": a ring split at twelve and six o'clock, a segment
// filled from the top outwards (clockwise for positive depth, anticlockwise for negative, nothing at
// the centre position 0.5) and the knob's name in the middle.
class QvTarvex_CLAF_ModKnob : public QvCLAF_Base
{
public:
    QvTarvex_CLAF_ModKnob();
    ~QvTarvex_CLAF_ModKnob() override = default;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

private:
    void rebuild (int x, int y, int width, int height, const juce::Slider& slider);

    const float segmentAngles[4];
    const float innerProportion = 0.74f;
    float frameThickness = 0.0f;
    int cachedWidth = 0, cachedHeight = 0;
    float radius = 0.0f;
    juce::Rectangle<float> square;
    juce::Path ringPath, framePath;
    juce::Rectangle<int> textArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_CLAF_ModKnob)
};
