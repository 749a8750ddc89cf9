#pragma once

#include "QvPresetMenuHandler.h"
#include "QvStepPage.h"

// The step-sequencer page (modulator kind 2) of one modulator slot: the wave selection at the top,
// the step grid, the lock and on/off rows and the control strip. The page glues them together: it
// randomizes and clears the unlocked steps of the active window, shifts the window, records lock
// clicks in the grid, dims what lies outside the window whenever start or size change, and opens
// the module preset menu. Everything the user changes is a host parameter written through the
// controls' attachments; the page keeps no copy of any.
class QvStepSEQ_Main : public QvStepPage<QvPresetMenuHandler>
{
public:
    QvStepSEQ_Main();

    void resized() override;
    void attachToModulator (juce::AudioProcessorValueTreeState& state, int modSlot) override;
    void layoutChildren() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvStepSEQ_Main)
};
