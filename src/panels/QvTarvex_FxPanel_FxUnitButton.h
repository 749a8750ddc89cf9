#pragma once

#include "QvTarvex_ChoiceSelector.h"

// Which effect slot's panel the effects section shows, "FX1" or "FX2" (fx_unitsel).
class QvTarvex_FxPanel_FxUnitButton : public QvTarvex_ChoiceSelector
{
public:
    QvTarvex_FxPanel_FxUnitButton() : QvTarvex_ChoiceSelector (Kind::fxUnit) {}

    // Names the buttons "fx1" and "fx2" and lets the listener (when given) hear their clicks too.
    void addButtonListener (juce::Button::Listener* listener);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_FxPanel_FxUnitButton)
};
