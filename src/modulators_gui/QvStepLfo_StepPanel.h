#pragma once

#include "QvStepGrid.h"

// The step LFO's grid: steps outside the window are dimmed and disabled.
class QvStepLfo_StepPanel : public QvStepGrid
{
public:
    QvStepLfo_StepPanel();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvStepLfo_StepPanel)
};
