#pragma once

#include "QvCLAF_Base.h"

// The two crossover-frequency knobs: a filled ring with a light foot segment in its bottom gap and a
// thin pointer that takes the thumb colour under the mouse; no caption.
class QvTarvex_CLAF_XFreqKnob : public QvCLAF_Base
{
public:
    QvTarvex_CLAF_XFreqKnob() = default;
    ~QvTarvex_CLAF_XFreqKnob() override = default;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_CLAF_XFreqKnob)
};
