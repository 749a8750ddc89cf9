#pragma once

#include "QvCLAF_Base.h"
#include "QvKnobDrawing.h"

// Most knobs of the main window: an outline ring, a dark shadowed body with a coloured cap, a pointer,
// the slider's name as caption above, and corner brackets while an enabled knob is under the mouse or
// dragged. Colours come from the slider (thumb, rotary outline, text-box text). The geometry is kept
// between paints and rebuilt when the size changes, so one look may serve several knobs.
class QvTarvex_CLAF_NormalKnob : public QvCLAF_Base
{
public:
    QvTarvex_CLAF_NormalKnob() = default;
    ~QvTarvex_CLAF_NormalKnob() override = default;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

private:
    void drawLabels (juce::Graphics& g, juce::Slider& slider);

    ShadedKnobGeometry geometry;
    const float innerProportion = 0.93f;
    juce::Path ringPath, smallPointer, largePointer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_CLAF_NormalKnob)
};
