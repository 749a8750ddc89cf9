/*
 * Sets the IDs "fx1" and "fx2" on the first two buttons and, when given a listener, adds it to
 * every button.
 */
#include "QvTarvex_FxPanel_FxUnitButton.h"

void QvTarvex_FxPanel_FxUnitButton::addButtonListener (juce::Button::Listener* listener)
{
    buttons[0]->setComponentID ("fx1");
    buttons[1]->setComponentID ("fx2");

    if (listener != nullptr)
        for (auto* button : buttons)
            button->addListener (listener);
}
