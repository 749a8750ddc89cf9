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

// Makes the framework forget a button it believes down for a press whose component has gone: the
// release went to a window that no longer exists (the host closed the editor during the press), and
// the next press would otherwise be taken for a move of that one. Nothing else is told. Message thread.
void forgetLostPress();
} // namespace qv
