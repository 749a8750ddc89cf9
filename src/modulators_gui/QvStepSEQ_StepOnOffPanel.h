#pragma once

#include "QvStepToggleRow.h"

// The on/off row of a step page: a step that is off adds nothing to the modulation signal. State
// tree "steponoff": "onoff_step" + k as the ints 0 and 1, on by default.
class QvStepSEQ_StepOnOffPanel : public QvStepToggleRow
{
public:
    QvStepSEQ_StepOnOffPanel();

    void refreshColours() override;

    // Sets the step's state with notification (nothing for a step without a button).
    void setStepOn (bool on, int index);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvStepSEQ_StepOnOffPanel)
};
