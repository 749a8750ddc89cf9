#pragma once

#include "QvTarvex_ChoiceSelector.h"

// The dual mode's routing, "Serial" or "Parallel" (dual_route).
class QvTarvex_Dual_FilterRoutingButton : public QvTarvex_ChoiceSelector
{
public:
    QvTarvex_Dual_FilterRoutingButton() : QvTarvex_ChoiceSelector (Kind::dualRouting) {}

    // Lets the listener (when given) hear the buttons' clicks too.
    void addButtonListener (juce::Button::Listener* listener)
    {
        if (listener != nullptr)
            for (auto* button : buttons)
                button->addListener (listener);
    }

    // True while "Parallel" is on.
    bool isSecondSelected() const { return buttons[1]->getToggleState(); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_Dual_FilterRoutingButton)
};
