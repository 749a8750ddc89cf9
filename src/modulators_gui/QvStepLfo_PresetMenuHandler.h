#pragma once

#include "QvModulePresetHandler.h"
#include "QvStepLfo_ControlPanel.h"
#include "QvStepLfo_LockButtonPanel.h"
#include "QvStepLfo_StepPanel.h"
#include "QvStepLfo_StepRatePanel.h"
#include "QvStepSEQ_StepOnOffPanel.h"

// The step LFO's module presets (".qvstplfo", root "steplfo"): the state trees of the step grid, the
// lock row, the rate row, the on/off row and the control strip, in this order, under the preset's
// name. The step-LFO page derives from this handler, which owns those panels.
class QvStepLfo_PresetMenuHandler : public QvModulePresetHandler
{
public:
    QvStepLfo_PresetMenuHandler();

    QvStepLfo_StepPanel stepPanel;
    QvStepLfo_LockButtonPanel lockPanel;
    QvStepLfo_StepRatePanel ratePanel;
    QvStepSEQ_StepOnOffPanel onOffPanel;
    QvStepLfo_ControlPanel controlPanel;

protected:
    std::unique_ptr<juce::XmlElement> createPresetDocument (const juce::String& name, bool forFile) override;
    void applyPresetDocument (const juce::XmlElement& document) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvStepLfo_PresetMenuHandler)
};
