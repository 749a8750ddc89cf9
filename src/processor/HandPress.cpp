#include "HandPress.h"
#include "NativeState.h"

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

// The latest event of each mouse source's press that the editor heard: where the pointer was in its
// window, in the window's own coordinates. A window the host has hidden may no longer know its place on
// the screen, so a release made up for it goes by the window alone.
struct NotedPointer
{
    int pressId = 0;
    juce::Component::SafePointer<juce::Component> window;   // the top-level component of the event's window
    juce::Point<float> inWindow;
    bool movedSinceLastLook = false;
};

std::map<int, NotedPointer>& notedPointers()
{
    static std::map<int, NotedPointer> noted;
    return noted;
}

// Delivers a release at that point of the window, with no button down: the framework's source ends the
// press it holds, sending the release to the component pressed wherever the point lies.
void releaseThrough (juce::ComponentPeer& peer, juce::Point<float> inWindow)
{
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons();
    peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inWindow, juce::ModifierKeys::currentModifiers,
                           juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                           juce::Time::currentTimeMillis());
}

// A release far outside every window, where no component lies, through the window the press went down
// in while it stands (so that the source reaches the control pressed and no other), else through any.
void releaseNowhere (juce::Component* pressed, const juce::Component* closing)
{
    auto* peer = pressed != nullptr ? pressed->getPeer() : nullptr;

    if (peer == nullptr && closing != nullptr)
        peer = closing->getPeer();

    if (peer == nullptr && juce::ComponentPeer::getNumPeers() > 0)
        peer = juce::ComponentPeer::getPeer (0);

    // With no window at all it stays to the next editor shown, which calls this again.
    if (peer == nullptr)
        return;

    releaseThrough (*peer, peer->globalToLocal (juce::Point<float> (-1.0e6f, -1.0e6f)));
}

// A release where the pointer last was in the pressed control's window, or where the press went down
// when the editor heard nothing of it.
void releaseWherePointerWas (juce::Component& pressed, const juce::MouseInputSource& source, const NotedPointer* noted)
{
    auto* peer = pressed.getPeer();

    if (peer == nullptr)
        return;

    const auto inWindow = noted != nullptr && noted->window == &peer->getComponent()
                              ? noted->inWindow
                              : peer->globalToLocal (source.getLastMouseDownPosition());
    releaseThrough (*peer, inWindow);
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
    auto* peer = event.eventComponent != nullptr ? event.eventComponent->getPeer() : nullptr;

    // The source's own position: the event's component may have moved in its handler (a dragged point).
    if (event.source.isMouse() && peer != nullptr)
        notedPointers()[event.source.getIndex()] = { juce::Desktop::getInstance().getMouseButtonClickCounter(), &peer->getComponent(),
                                                     peer->globalToLocal (event.source.getScreenPosition()), true };
}

namespace
{
void endPresses (const juce::Component* closing, bool askForButtons)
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
            releaseNowhere (pressed, closing);
            continue;
        }

        auto& noted = notedPointers()[source.getIndex()];
        const auto notedThisPress = noted.pressId == pressId;

        // Its window left the screen (hidden, unmapped, minimised): the press ends now, though the button
        // may still be down, so that no later event of the pointer's (over another window of this
        // process) reaches the control.
        if (! isWindowOnScreen (*pressed))
        {
            releaseWherePointerWas (*pressed, source, notedThisPress ? &noted : nullptr);
            continue;
        }

        if (! askForButtons)
            continue;

        // The system is asked only while the hand rests: a drag's own events show that the press goes
        // on.
        if (notedThisPress && std::exchange (noted.movedSinceLastLook, false))
            continue;

        const auto believed = source.getCurrentModifiers().withOnlyMouseButtons().getRawFlags();

        if ((mouseButtonsDownNow() & believed) != 0)
            continue;

        releaseWherePointerWas (*pressed, source, notedThisPress ? &noted : nullptr);
    }
}
} // namespace

void endLostPresses (const juce::Component* closing)
{
    endPresses (closing, true);
}

void endPressesOffScreen()
{
    endPresses (nullptr, false);
}
} // namespace qv
