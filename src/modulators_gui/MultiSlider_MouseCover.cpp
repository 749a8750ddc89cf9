#include "MultiSlider_MouseCover.h"

void MultiSlider_MouseCover::mouseDown (const juce::MouseEvent& e)
{
    // The event's own buttons: the system's live button state is not what a synthetic or replayed
    // event carries.
    if (e.mods.isRightButtonDown())
        showStepWaveMenu (e);
    else
        handleStepMouse (e);
}
