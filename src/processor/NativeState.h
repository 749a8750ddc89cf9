#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the system itself says of a window and of the mouse now, where the framework keeps no record or
// an old one. Message thread.
namespace qv
{
// True while the window the component lies in is on the screen: the component shows, and its window is
// mapped with every window it lies in (a host's among them) and is not minimised. A host that hides or
// minimises its own window tells the plug-in's window nothing.
bool isWindowOnScreen (const juce::Component& component);

// The mouse buttons down now (the framework's modifier flags of the buttons), asked of the system
// without marking the framework's own record stale: on X11 a stale record is read again from the
// system at the next event, so that a button held down after its press ended would start a press on
// whatever window the pointer moves over.
int mouseButtonsDownNow();
} // namespace qv
