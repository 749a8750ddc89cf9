#pragma once

#include "QvTarvex_ChoiceSelector.h"

// A dual-filter unit's slope, "2Pole" or "4Pole" (dual_f1_slope, dual_f2_slope).
class QvTarvex_Dual_FilterSlopeButton : public QvTarvex_ChoiceSelector
{
public:
    QvTarvex_Dual_FilterSlopeButton() : QvTarvex_ChoiceSelector (Kind::dualSlope) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_Dual_FilterSlopeButton)
};
