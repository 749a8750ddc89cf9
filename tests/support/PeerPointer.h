#pragma once

// The pointer as the system delivers it: an event through a desktop window's peer reaches the mouse
// source, which calls the control under it and then its parents' listeners, and counts presses and
// double clicks as for a real hand. The system's own pointer moves there too, since the framework reads
// it as well. Needs an X display (the tests run under Xvfb).
#include <juce_gui_basics/juce_gui_basics.h>

namespace qvtest
{
// An event at a point of a window on the desktop (in its own coordinates), with those buttons down, at
// that time (milliseconds, as Time::currentTimeMillis counts).
inline void sendPointer (juce::Component& window, juce::Point<float> position, juce::ModifierKeys buttons,
                         juce::int64 time = juce::Time::currentTimeMillis())
{
    juce::Desktop::setMousePosition (window.localPointToGlobal (position).roundToInt());

    if (auto* peer = window.getPeer())
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, buttons,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
}
} // namespace qvtest
