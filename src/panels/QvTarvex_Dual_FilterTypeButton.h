#pragma once

#include "QvTarvex_ChoiceSelector.h"

// A dual-filter unit's type, "LP" or "HP" (dual_f1_type, dual_f2_type).
class QvTarvex_Dual_FilterTypeButton : public QvTarvex_ChoiceSelector
{
public:
    QvTarvex_Dual_FilterTypeButton() : QvTarvex_ChoiceSelector (Kind::dualType) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_Dual_FilterTypeButton)
};
