#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Alerts shown on behalf of a component (the editor, a modulator page) that close with their owner:
// an answer given after the owner has gone would reach no one. The alerts never block; their
// answers arrive later on the message thread, and each caller's callback checks that its component
// still exists before acting. Message thread only.
class QvOwnedAlerts
{
public:
    QvOwnedAlerts() = default;
    ~QvOwnedAlerts();

    // A message with an empty title and one "OK" button.
    void showMessage (juce::MessageBoxIconType icon, const juce::String& message, juce::Component* associated);

    // A question with an empty title and the buttons "OK" and "Cancel"; answer gets true for "OK".
    void askOkCancel (const juce::String& message, juce::Component* associated, std::function<void (bool ok)> answer);

    // Dismisses every alert still showing, without an answer.
    void closeAll();

private:
    void keepShownAlert();

    juce::Array<juce::Component::SafePointer<juce::Component>> shown;

    JUCE_DECLARE_NON_COPYABLE (QvOwnedAlerts)
};
