#pragma once

#include "QvCLAF_Base.h"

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
    void rebuild (int x, int y, int width, int height, const juce::Slider& slider);
    void drawLabels (juce::Graphics& g, juce::Slider& slider);

    int cachedWidth = 0, cachedHeight = 0;
    float radius = 0.0f;
    float centreX = 0.0f, centreY = 0.0f;
    float innerProportion = 0.93f;
    float frameThickness = 0.0f;
    juce::Path ringPath, bodyPath, markerPath, pointerPath, framePath;
    juce::Rectangle<float> discA, discB;
    juce::Rectangle<int> captionStrip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_CLAF_BipolarKnob)
};
