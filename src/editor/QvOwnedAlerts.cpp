#include "QvOwnedAlerts.h"

QvOwnedAlerts::~QvOwnedAlerts()
{
    closeAll();
}

void QvOwnedAlerts::showMessage (juce::MessageBoxIconType icon, const juce::String& message, juce::Component* associated)
{
    juce::AlertWindow::showMessageBoxAsync (icon, {}, message, "OK", associated);
    keepShownAlert();
}

void QvOwnedAlerts::askOkCancel (const juce::String& message, juce::Component* associated, std::function<void (bool ok)> answer)
{
    juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon, {}, message, {}, {}, associated,
                                        juce::ModalCallbackFunction::create ([answer] (int result)
                                                                             {
                                                                                 if (answer)
                                                                                     answer (result == 1);
                                                                             }));
    keepShownAlert();
}

void QvOwnedAlerts::closeAll()
{
    // Dismissed alerts delete themselves; the callbacks run later and find their owner gone.
    for (auto& alert : shown)
        if (alert != nullptr)
            alert->exitModalState (0);

    shown.clear();
}

void QvOwnedAlerts::keepShownAlert()
{
    // On the message thread the alert is built and made modal before the call that shows it returns.
    if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent()))
        shown.add (alert);

    shown.removeIf ([] (const auto& alert) { return alert == nullptr; });
}
