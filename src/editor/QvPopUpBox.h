#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// A pop-up of the editor's in a call-out box on the desktop: the colour picker and a step's waveform
// selector. It owns its content and is modal as the framework's box is, with three differences:
// - A click outside it only closes it, as a menu's does: the box stays modal, swallowing the press, its
//   drags and its release, and leaves the screen when the button comes up. Escape closes it at once.
// - It belongs to the component that opened it: closeAllOf closes every box opened from within a
//   component (an editor whose window left the screen, or that closes).
// - close() takes it off the screen at once; the framework deletes it afterwards.
// Like the framework's box, it closes when the process loses the foreground. Message thread only.
namespace qvdetail
{
struct PopUpContent
{
    std::unique_ptr<juce::Component> ownedContent;
};
} // namespace qvdetail

class QvPopUpBox : private qvdetail::PopUpContent,
                   public juce::CallOutBox
{
public:
    // Shows the content in a box pointing at `area` (screen coordinates), on behalf of `opener`.
    static QvPopUpBox& launch (std::unique_ptr<juce::Component> content, juce::Rectangle<int> area, juce::Component& opener);

    // Closes every open box opened by `owner` or a component inside it.
    static void closeAllOf (const juce::Component& owner);

    ~QvPopUpBox() override;

    void close();

    void inputAttemptWhenModal() override;

private:
    QvPopUpBox (std::unique_ptr<juce::Component> content, juce::Rectangle<int> area, juce::Component& opener);

    bool isOpenFor (const juce::Component& owner) const;

    // Every 20 ms while the box swallows a press: the box goes once no button is down, as the framework
    // or the system tells; and every 200 ms while it is open: it goes when the process has lost the
    // foreground.
    struct Watch : public juce::Timer
    {
        explicit Watch (QvPopUpBox& b) : box (b) {}
        void timerCallback() override;
        QvPopUpBox& box;
    };

    juce::Component::SafePointer<juce::Component> opener;
    Watch watch { *this };
    bool swallowing = false;
    bool closed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvPopUpBox)
};
