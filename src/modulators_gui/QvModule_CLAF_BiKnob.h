#pragma once

#include "QvModule_CLAF_Knob1.h"

// The bipolar knob of the envelope-follower page: the unipolar knob on black, with a gap in its
// track at twelve o'clock, a value arc that grows from the gap to either side, a centre marker that
// is dimmed while the knob is off centre, and side marks under the knob for some names ("L"/"R" for
// "Pan", "-"/"+" for "Gain", "Width", "Low", "Mid", "High", "Input", "Output").
class QvModule_CLAF_BiKnob : public QvModule_CLAF_Knob1
{
public:
    QvModule_CLAF_BiKnob() = default;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

private:
    void buildTrack() override;

    juce::Path markerPath;
    juce::Rectangle<int> sideMarkStrip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvModule_CLAF_BiKnob)
};
