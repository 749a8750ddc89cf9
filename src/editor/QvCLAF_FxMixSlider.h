#pragma once

#include "QvCLAF_Base.h"

// The effect unit's dry/wet slider: a thick line, the value part of it with a round thumb, a caption
// above ("D/W" reads "Dry / Wet"; "----" while disabled) and corner brackets under the mouse.
class QvCLAF_FxMixSlider : public QvCLAF_Base
{
public:
    QvCLAF_FxMixSlider() = default;
    ~QvCLAF_FxMixSlider() override = default;

    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                           juce::Slider& slider) override;

private:
    void rebuild (int x, int y, int width, int height, const juce::Slider& slider);

    int cachedWidth = 0, cachedHeight = 0;
    float lineThickness = 0.0f;
    juce::Rectangle<int> captionStrip;
    juce::Rectangle<float> frameArea;
    float lineStartX = 0.0f, lineStartY = 0.0f, lineEndX = 0.0f, lineEndY = 0.0f;
    juce::Path framePath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_FxMixSlider)
};
