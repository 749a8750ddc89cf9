#include "HandPress.h"

#include <map>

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

// The latest event of each mouse source's press that the editor heard.
struct NotedPointer
{
    int pressId = 0;
    juce::Point<float> screenPosition;
    bool movedSinceLastLook = false;
};

std::map<int, NotedPointer>& notedPointers()
{
    static std::map<int, NotedPointer> noted;
    return noted;
}

// Far outside every window: no component lies there.
const juce::Point<float> nowhere (-1.0e6f, -1.0e6f);

void release (juce::Component* pressed, juce::Point<float> at, const juce::Component* closing)
{
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons();

    // Through the window the press went down in while it stands, so that the source reaches the control
    // pressed and no other; else through any window (a release with nothing under it reaches nobody).
    auto* peer = pressed != nullptr ? pressed->getPeer() : nullptr;

    if (peer == nullptr && closing != nullptr)
        peer = closing->getPeer();

    if (peer == nullptr && juce::ComponentPeer::getNumPeers() > 0)
        peer = juce::ComponentPeer::getPeer (0);

    // With no window at all it stays to the next editor shown, which calls this again.
    if (peer == nullptr)
        return;

    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, peer->globalToLocal (at),
                            juce::ModifierKeys::currentModifiers, juce::MouseInputSource::defaultPressure,
                            juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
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

void notePointer (const juce::MouseEvent& event)
{
    if (event.source.isMouse() && event.eventComponent != nullptr)
        notedPointers()[event.source.getIndex()] = { juce::Desktop::getInstance().getMouseButtonClickCounter(),
                                                     event.eventComponent->localPointToGlobal (event.position), true };
}

void endLostPresses (const juce::Component* closing)
{
    const auto pressId = juce::Desktop::getInstance().getMouseButtonClickCounter();

    // A copy: a release may add a source to the framework's list.
    const auto sources = juce::Desktop::getInstance().getMouseSources();

    for (const auto& source : sources)
    {
        if (! source.isMouse() || ! source.isDragging())
            continue;

        auto* pressed = source.getComponentUnderMouse();
        const auto gone = pressed == nullptr || ! pressed->isShowing()
                          || (closing != nullptr && (pressed == closing || closing->isParentOf (pressed)));

        if (gone)
        {
            release (pressed, nowhere, closing);
            continue;
        }

        auto& noted = notedPointers()[source.getIndex()];
        const auto notedThisPress = noted.pressId == pressId;

        // The system is asked only while the hand rests: a drag's own events show that the press goes
        // on, and each question makes the framework read the buttons afresh at its next event.
        if (notedThisPress && std::exchange (noted.movedSinceLastLook, false))
            continue;

        const auto believed = source.getCurrentModifiers().withOnlyMouseButtons().getRawFlags();

        if ((juce::ModifierKeys::getCurrentModifiersRealtime().getRawFlags() & believed) != 0)
            continue;

        release (pressed, notedThisPress ? noted.screenPosition : source.getLastMouseDownPosition(), closing);
    }
}
} // namespace qv
