#pragma once

#include "QvCLAF_Base.h"
#include "QvKnobDrawing.h"

// Turns a rotary slider without text box into a number box: a filled box with corner brackets and a
// text made from the slider's name and value (percentages, step numbers, rates in Hz), sized so that the
// box's widest text keeps clear of the brackets; the user drags to change it. A box named "Smth" is black with a frame only under the mouse.
class QvTarvex_CLAF_NumbBoxSlider : public QvCLAF_Base
{
public:
    QvTarvex_CLAF_NumbBoxSlider() = default;
    ~QvTarvex_CLAF_NumbBoxSlider() override = default;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    // The box text for a slider of that name at value v (read as a fraction 0..1).
    static juce::String valueText (const juce::String& name, double value);
    // The text's point height as a share of the box height.
    static float textHeightShare (const juce::String& name) noexcept;

private:
    void rebuild (int width, int height, const juce::Slider& slider);

    int cachedWidth = 0, cachedHeight = 0;
    juce::Rectangle<int> box;
    juce::Path bracketPath;
    float bracketThickness = 0.0f;
    NumberBoxText text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_CLAF_NumbBoxSlider)
};
