#pragma once

#include "editor/QvCLAF_Base.h"
#include "editor/QvKnobDrawing.h"

// Rotary sliders of the modulator pages shown as number boxes (start, size, swing, step-rate
// multiplier, loop speed): a filled box, corner brackets that strengthen under the mouse, and a text
// made from the slider's name and value, sized so that the box's widest text keeps clear of the
// brackets. The user drags to change the value.
class QvModule_CLAF_NumbBoxSlider : public QvCLAF_Base
{
public:
    QvModule_CLAF_NumbBoxSlider() = default;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    // The box text of a slider of that name at value v (the parameter's own value).
    static juce::String valueText (const juce::String& name, double value);

private:
    int cachedWidth = 0, cachedHeight = 0;
    juce::Rectangle<int> bounds;
    juce::Path bracketPath;
    float bracketThickness = 1.0f;
    NumberBoxText text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvModule_CLAF_NumbBoxSlider)
};
