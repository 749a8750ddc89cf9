#pragma once

#include "QvModulePresetHandler.h"
#include "QvStepLfo_LockButtonPanel.h"
#include "QvStepSEQ_ControlPanel.h"
#include "QvStepSEQ_StepOnOffPanel.h"
#include "QvStepSEQ_StepPanel.h"

// The step sequencer's module presets (".qvstpseq", root "stepseq"): the state trees of the step
// grid, the lock row, the on/off row and the control strip, in this order, under the preset's name.
// The step-sequencer page derives from this handler, which owns those panels so that they exist
// before the page's own component does and outlive it.
class QvPresetMenuHandler : public QvModulePresetHandler
{
public:
    QvPresetMenuHandler();

    QvStepSEQ_StepPanel stepPanel;
    QvStepLfo_LockButtonPanel lockPanel;
    QvStepSEQ_StepOnOffPanel onOffPanel;
    QvStepSEQ_ControlPanel controlPanel;
    const juce::String rootType { "stepseq" };

protected:
    std::unique_ptr<juce::XmlElement> createPresetDocument (const juce::String& name, bool forFile) override;
    void applyPresetDocument (const juce::XmlElement& document) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvPresetMenuHandler)
};
