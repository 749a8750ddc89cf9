#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's tooltip strip. Instead of floating tooltip windows, one label along the bottom edge
// shows the tooltip of whatever the mouse is over, read again on every tick of its timer (also while
// a button is held, so the strip follows a drag).
//
// Every instance's editor in one process shares the one mouse, so the strip shows a tooltip only while
// the pointer is in its own editor's window, or in a window of its own (a menu, a call-out box, an
// alert) that it reached from there; over another instance's editor, or over nothing, it is empty.
class TooltipComponent : public juce::Label,
                         public juce::Timer
{
public:
    TooltipComponent();
    ~TooltipComponent() override;

    // The tooltip of a component that is a tooltip client and not blocked by a modal component.
    virtual juce::String getTipFor (juce::Component* component);

    void timerCallback() override;

    static constexpr int tickMilliseconds = 123;

private:
    void followPointer (juce::Component* under);

    bool pointerIsOurs = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TooltipComponent)
};
