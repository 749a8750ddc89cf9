#pragma once

#include "QvTarvex_ChoiceSelector.h"

// The order of the two effect slots, "FX1 > FX2" or "FX2 > FX1" (fx_rout).
class QvTarvex_FxPanel_FxRouteButton : public QvTarvex_ChoiceSelector
{
public:
    QvTarvex_FxPanel_FxRouteButton() : QvTarvex_ChoiceSelector (Kind::fxRoute) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_FxPanel_FxRouteButton)
};
