#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A value the hand gives a control that carries a parameter other than by dragging it: a click on a
// button that stands for a value, a pick in a pop-up, a command of the editor's. The attachment that
// carries the parameter tells the host the parameter is touched around the value (begin, the value,
// end), as for a drag; a host that plays its lane in touch or latch mode otherwise plays the lane back
// over the click. Message thread only.
namespace QvHandTouch
{
// Sets the slider to value with a synchronous notice, inside a touch when the slider shows another
// value: a click on what the control already holds opens no touch, as with the framework's buttons.
inline void setSliderValue (juce::Slider& slider, double value)
{
    // Snapped to the slider's range and steps as the slider snaps it. The slider may hold a value a hair
    // from the one it shows (its Value takes values less than the double epsilon apart as one): the
    // notice still goes out for it, without a touch, as before.
    const auto kept = juce::NormalisableRange<double> (slider.getMinimum(), slider.getMaximum(), slider.getInterval())
                          .snapToLegalValue (value);

    if (kept == slider.getValue())
    {
        slider.setValue (value, juce::sendNotificationSync);
        return;
    }

    const juce::Slider::ScopedDragNotification touch (slider);
    slider.setValue (value, juce::sendNotificationSync);
}
} // namespace QvHandTouch
