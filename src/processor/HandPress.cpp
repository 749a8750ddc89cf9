#include "HandPress.h"

namespace qv
{
namespace
{
const juce::MouseInputSource* pressedSource()
{
    for (const auto& source : juce::Desktop::getInstance().getMouseSources())
        if (source.isDragging() && source.getComponentUnderMouse() != nullptr)
            return &source;

    return nullptr;
}
} // namespace

HandPress heldPress()
{
    HandPress press;

    if (const auto* source = pressedSource())
    {
        press.id = juce::Desktop::getInstance().getMouseButtonClickCounter();
        press.clicks = source->getNumberOfMultipleClicks();
        press.component = source->getComponentUnderMouse();
    }

    return press;
}

bool isHeld (int pressId)
{
    return pressId != 0 && pressId == juce::Desktop::getInstance().getMouseButtonClickCounter() && pressedSource() != nullptr;
}

void forgetLostPress()
{
    auto& desktop = juce::Desktop::getInstance();
    bool lost = false;

    for (const auto& source : desktop.getMouseSources())
        lost = lost || (source.isMouse() && source.isDragging() && source.getComponentUnderMouse() == nullptr);

    if (! lost || juce::ComponentPeer::getNumPeers() == 0)
        return;

    // A release far outside every window: with no component under the pointer it reaches no control,
    // and the source's buttons are up again. The next real event puts the pointer back where it is.
    const auto buttonsUp = juce::ModifierKeys::currentModifiers.withoutMouseButtons();
    juce::ModifierKeys::currentModifiers = buttonsUp;

    auto* peer = juce::ComponentPeer::getPeer (0);
    const auto farAway = peer->globalToLocal (juce::Point<float> (-1.0e6f, -1.0e6f));
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, farAway, buttonsUp,
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            juce::Time::currentTimeMillis());
}
} // namespace qv
