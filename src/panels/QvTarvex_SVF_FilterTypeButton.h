#pragma once

#include "QvTarvex_ChoiceSelector.h"

// The state-variable filter's type, "Type1" or "Type2" (svf_ftype).
class QvTarvex_SVF_FilterTypeButton : public QvTarvex_ChoiceSelector
{
public:
    QvTarvex_SVF_FilterTypeButton() : QvTarvex_ChoiceSelector (Kind::svfType) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_SVF_FilterTypeButton)
};
