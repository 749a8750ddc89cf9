/*
 * Clicks the kind button that matches the hidden slider's value when the selection moved or that
 * button went off; an out-of-range value is ignored.
 */
#include "QvTarvex_ModTypeSelectButton.h"

void QvTarvex_ModTypeSelectButton::refreshSelection()
{
    const auto value = indexOfValue();

    if (! juce::isPositiveAndBelow (value, buttons.size()))
        return;

    if (value != currentIndex)
    {
        currentIndex = value;
        buttons[value]->triggerClick();
    }
    else if (! buttons[currentIndex]->getToggleState())
    {
        buttons[currentIndex]->triggerClick();
    }
}
