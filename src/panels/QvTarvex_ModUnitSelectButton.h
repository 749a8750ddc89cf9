#pragma once

#include "QvTarvex_ChoiceSelector.h"

// Which modulator slot the modulation section shows, "MOD1" or "MOD2" (mod_modunit).
class QvTarvex_ModUnitSelectButton : public QvTarvex_ChoiceSelector
{
public:
    QvTarvex_ModUnitSelectButton() : QvTarvex_ChoiceSelector (Kind::modUnit) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_ModUnitSelectButton)
};
