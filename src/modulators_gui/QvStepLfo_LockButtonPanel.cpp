/*
 * Sets up the lock row on the shared toggle-row base with its own look and style, derives the
 * row's button colours from the base colour, and names each step button so the page can tell which
 * lock was clicked. It also answers the lock queries that the page's randomize and clear make.
 */
#include "QvStepLfo_LockButtonPanel.h"
#include "QvModule_CLAF_LockButton.h"

namespace
{
const QvStepToggleRow::Style lockStyle { "Step Lock", "Lock", "Lock  :  turn on this,  step waveform of this step will be locked",
                                         "steplock", "lock_step", 0, true };
} // namespace

QvStepLfo_LockButtonPanel::QvStepLfo_LockButtonPanel()
    : QvStepToggleRow (std::make_unique<QvModule_CLAF_LockButton>(), lockStyle)
{
    refreshColours();

    // Dimmer until the page first hands over its colour.
    for (auto* b : stepButtons)
        b->setColour (juce::TextButton::textColourOffId, baseColour.withAlpha ((juce::uint8) 0x4c));
}

void QvStepLfo_LockButtonPanel::refreshColours()
{
    setButtonColours (baseColour.brighter (0.2f).withAlpha (baseColour.getAlpha()), baseColour.withAlpha ((juce::uint8) 0xff),
                      baseColour.brighter (0.5f).withAlpha (baseColour.getAlpha()), baseColour.withAlpha ((juce::uint8) 0x54));
}

void QvStepLfo_LockButtonPanel::addLockListener (juce::Button::Listener* listener)
{
    if (listener == nullptr)
        return;

    for (int k = 0; k < stepButtons.size(); ++k)
    {
        stepButtons[k]->setComponentID ("lock" + juce::String (k + 1));
        // Removing first keeps a repeated call from registering the same listener twice. The IDs
        // "lock1".."lock16" are what the page's click handler parses back into a step.
        stepButtons[k]->removeListener (listener);
        stepButtons[k]->addListener (listener);
    }
}

bool QvStepLfo_LockButtonPanel::isStepLocked (int index) const
{
    // An index with no button counts as locked, so randomize and clear skip it instead of touching
    // a missing step.
    return ! juce::isPositiveAndBelow (index, stepButtons.size()) || stepButtons[index]->getToggleState();
}
