/*
 * Configures the shared toggle row as the on/off row and derives its four button colours from the
 * base colour each time that colour is set.
 */
#include "QvStepSEQ_StepOnOffPanel.h"
#include "QvModule_CLAF_StepOnOffButton.h"

namespace
{
const QvStepToggleRow::Style onOffStyle { "Step OnOff", "", nullptr, "steponoff", "onoff_step", 1, false };
} // namespace

QvStepSEQ_StepOnOffPanel::QvStepSEQ_StepOnOffPanel()
    : QvStepToggleRow (std::make_unique<QvModule_CLAF_StepOnOffButton>(), onOffStyle)
{
    refreshColours();
}

void QvStepSEQ_StepOnOffPanel::refreshColours()
{
    // The on fill is brighter and nearly opaque and the off fill mostly transparent; the on text
    // keeps the base colour's alpha.
    setButtonColours (baseColour.brighter (0.1f).withAlpha ((juce::uint8) 0xf3), baseColour.withAlpha ((juce::uint8) 0x33),
                      baseColour.brighter (0.5f).withAlpha (baseColour.getAlpha()), baseColour.withAlpha ((juce::uint8) 0x4c));
}

void QvStepSEQ_StepOnOffPanel::setStepOn (bool on, int index)
{
    // An index outside the buttons, such as −1, is ignored.
    if (juce::isPositiveAndBelow (index, stepButtons.size()))
        stepButtons[index]->setToggleState (on, juce::sendNotification);
}
