#pragma once

// Mouse events made up for a component, for tests that drive mouse handlers without a desktop.
#include <juce_gui_basics/juce_gui_basics.h>

namespace qvtest
{
inline juce::MouseEvent mouseEventAt (juce::Component& c, juce::Point<float> position, juce::ModifierKeys mods,
                                      std::optional<juce::Point<float>> downPosition = {})
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &c, &c, now, downPosition.value_or (position), now, 1,
                             downPosition.has_value());
}

inline const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };
inline const juce::ModifierKeys rightButton { juce::ModifierKeys::rightButtonModifier };

// A press and release of one button at the same place.
inline void click (juce::Component& c, juce::Point<float> position, juce::ModifierKeys button)
{
    c.mouseDown (mouseEventAt (c, position, button));
    c.mouseUp (mouseEventAt (c, position, {}));
}

// A left-button drag from one place to another, in the component's coordinates.
inline void drag (juce::Component& c, juce::Point<float> from, juce::Point<float> to)
{
    c.mouseDown (mouseEventAt (c, from, leftButton));
    c.mouseDrag (mouseEventAt (c, to, leftButton, from));
    c.mouseUp (mouseEventAt (c, to, {}, from));
}
} // namespace qvtest
