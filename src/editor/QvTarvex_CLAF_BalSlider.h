#pragma once

#include "QvCLAF_Base.h"

// The dual mode's balance slider between filter 1 and filter 2: caption and the end labels "F1" and
// "F2" above a line, and a triangular thumb below it pointing up.
class QvTarvex_CLAF_BalSlider : public QvCLAF_Base
{
public:
    QvTarvex_CLAF_BalSlider() = default;
    ~QvTarvex_CLAF_BalSlider() override = default;

    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                           juce::Slider& slider) override;

private:
    void rebuild (int x, int y, int width, int height, const juce::Slider& slider);

    int cachedWidth = 0, cachedHeight = 0;
    float lineThickness = 0.0f;
    juce::Rectangle<int> captionStrip;
    float lineStartX = 0.0f, lineStartY = 0.0f, lineEndX = 0.0f, lineEndY = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_CLAF_BalSlider)
};
