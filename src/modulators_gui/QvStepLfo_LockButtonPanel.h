#pragma once

#include "QvStepToggleRow.h"

// The lock row of a step page: a locked step keeps its waveform while the user paints the grid, and
// the page's randomize and clear (as the main window's, which reads the lock parameters) leave it
// alone. State tree "steplock": "lock_step" + k as bools, unlocked by default.
class QvStepLfo_LockButtonPanel : public QvStepToggleRow
{
public:
    QvStepLfo_LockButtonPanel();

    void refreshColours() override;

    // Names the buttons "lock1".."lock16" and adds the page's listener to each (null is ignored).
    void addLockListener (juce::Button::Listener* listener);

    // True when the step is locked, or has no button.
    bool isStepLocked (int index) const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvStepLfo_LockButtonPanel)
};
