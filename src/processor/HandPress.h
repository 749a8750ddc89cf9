#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A press of a mouse button as the framework's mouse sources know it. The undo history keys what one
// press changes to the press itself rather than to the moment the window hears of it: the framework
// calls a control's own mouse-down, where a slider may already move, before its parents' listeners.
namespace qv
{
struct HandPress
{
    int id = 0;       // the framework's count of presses when it went down; 0: no press
    int clicks = 1;   // 2 for the second click of a double click, and so on
    juce::Component::SafePointer<juce::Component> component;   // what it went down on
};

// The press whose button is down now on a component that still exists; id 0 when there is none.
// Message thread.
HandPress heldPress();

// True while that press's button is still down on a component that still exists. Message thread.
bool isHeld (int pressId);

// Where the pointer of a press was at its latest event, in screen coordinates: the editor notes each
// press and drag it hears, so that a release it never hears can be delivered there. Message thread.
void notePointer (const juce::MouseEvent& event);

// Ends each press the framework believes held whose release this plug-in will not hear, as the
// release would have:
// - its component has gone, no longer shows, or lies in `closing` (an editor being deleted): the
//   release goes far outside every window, where no control hears it;
// - its window is off the screen (the host hid, unmapped or minimised it), whether or not the button
//   is still down: the release goes to the control pressed, where the pointer last was, so that it ends
//   its drag there and no later event of the pointer's reaches it;
// - the system's pointer has none of its buttons down (the release went to another window): the same.
// Either way the framework forgets the button, and the next press is a press; a button still held
// starts none. Message thread.
void endLostPresses (const juce::Component* closing = nullptr);

// The same for the presses whose window is off the screen only, without asking the system for its
// buttons. Message thread.
void endPressesOffScreen();
} // namespace qv
