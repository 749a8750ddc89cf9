#pragma once

#include "QvStepGrid.h"

// The step sequencer's grid: steps outside the window are dimmed and stay editable; buffered to an
// image, since only the highlight moves while the sequence plays.
class QvStepSEQ_StepPanel : public QvStepGrid
{
public:
    QvStepSEQ_StepPanel();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvStepSEQ_StepPanel)
};
