#include "QvPopUpBox.h"
#include "processor/NativeState.h"

#include <algorithm>
#include <vector>

namespace
{
std::vector<QvPopUpBox*>& openBoxes()
{
    static std::vector<QvPopUpBox*> boxes;
    return boxes;
}

// A button held down as the framework's mouse sources know it: they take each press before any
// component hears of it, a blocked one too.
bool anyPressHeld()
{
    const auto& sources = juce::Desktop::getInstance().getMouseSources();
    return std::any_of (sources.begin(), sources.end(), [] (const juce::MouseInputSource& s) { return s.isDragging(); });
}
} // namespace

QvPopUpBox::QvPopUpBox (std::unique_ptr<juce::Component> c, juce::Rectangle<int> area, juce::Component& openedBy)
    : qvdetail::PopUpContent { std::move (c) },
      juce::CallOutBox (*ownedContent, area, nullptr),
      opener (&openedBy)
{
    openBoxes().push_back (this);
}

QvPopUpBox::~QvPopUpBox()
{
    auto& boxes = openBoxes();
    boxes.erase (std::remove (boxes.begin(), boxes.end(), this), boxes.end());
}

QvPopUpBox& QvPopUpBox::launch (std::unique_ptr<juce::Component> content, juce::Rectangle<int> area, juce::Component& opener)
{
    jassert (content != nullptr);
    auto* box = new QvPopUpBox (std::move (content), area, opener);
    box->setVisible (true);
    box->enterModalState (true, nullptr, true);
    box->watch.startTimer (200);
    return *box;
}

bool QvPopUpBox::isOpenFor (const juce::Component& owner) const
{
    const auto* openedBy = opener.getComponent();
    return ! closed && openedBy != nullptr && (openedBy == &owner || owner.isParentOf (openedBy));
}

void QvPopUpBox::closeAllOf (const juce::Component& owner)
{
    // A copy: a box closed here may go before the loop ends.
    const auto boxes = openBoxes();

    for (auto* box : boxes)
        if (box->isOpenFor (owner))
            box->close();
}

void QvPopUpBox::close()
{
    if (std::exchange (closed, true))
        return;

    watch.stopTimer();
    setVisible (false);

    // Modal with deleteWhenDismissed: the framework deletes the box once it has left the modal state.
    exitModalState (0);
}

void QvPopUpBox::inputAttemptWhenModal()
{
    // A press elsewhere: the box stays on the screen and modal until the press's button comes up, so
    // that the press, its drags and its release reach nothing (a modal component that leaves the screen
    // stops being modal). Escape closes it at once.
    if (closed || swallowing)
        return;

    if (! anyPressHeld())
    {
        close();
        return;
    }

    swallowing = true;
    watch.startTimer (20);
}

void QvPopUpBox::Watch::timerCallback()
{
    // A release that went to another window (the press was on a window the host then hid) shows only in
    // the system's own record.
    if (box.swallowing ? ! anyPressHeld() || qv::mouseButtonsDownNow() == 0 : ! juce::Process::isForegroundProcess())
        box.close();
}
