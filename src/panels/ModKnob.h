#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A modulation-depth knob. 0.5 is no modulation (the depth is 2v - 1), so a drag that ends within
// 0.001 of the centre stores the centre exactly; a wheel step is taken as it comes.
class ModKnob : public juce::Slider
{
public:
    ModKnob() : juce::Slider (RotaryHorizontalVerticalDrag, NoTextBox) {}

    double snapValue (double attemptedValue, juce::Slider::DragMode dragMode) override
    {
        if (dragMode == notDragging)
            return attemptedValue;

        return (attemptedValue > 0.499 && attemptedValue < 0.501) ? 0.5 : attemptedValue;
    }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModKnob)
};
