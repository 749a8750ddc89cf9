#pragma once

#include "editor/QvCLAF_Base.h"

// One step of the step editors: a tinted cell with the step's wave shape scaled to the step's value,
// filled with a soft gradient and outlined in the thumb colour. The shape is named by the slider's
// text-value suffix ("0" to "12"); without one only the cell is drawn.
class QvModule_CLAF_WaveSlider : public QvCLAF_Base
{
public:
    QvModule_CLAF_WaveSlider() = default;

    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                           juce::Slider& slider) override;
    void drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                     float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                     juce::Slider& slider) override;

private:
    int cachedWidth = 0, cachedHeight = 0;
    juce::Colour cachedThumb { 0xffffffff };
    juce::Rectangle<int> bounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvModule_CLAF_WaveSlider)
};
