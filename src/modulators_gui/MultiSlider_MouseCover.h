#pragma once

#include "qvModulator_GuiCommon.h"

// A panel that takes all mouse activity over its children and turns it into three operations of
// its own: the step grids paint their steps with it. Moves, enters, exits, drags, releases and
// left-button presses go to handleStepMouse, a right-button press to showStepWaveMenu, the wheel to
// handleStepWheel. Double-clicks and magnify gestures keep the framework's behaviour.
class MultiSlider_MouseCover : public qvModulator_GuiCommon
{
public:
    MultiSlider_MouseCover() = default;

    virtual void handleStepMouse (const juce::MouseEvent& e) = 0;
    virtual void showStepWaveMenu (const juce::MouseEvent&) {}
    virtual void handleStepWheel (const juce::MouseEvent&, const juce::MouseWheelDetails&) {}

    void mouseMove (const juce::MouseEvent& e) override { handleStepMouse (e); }
    void mouseEnter (const juce::MouseEvent& e) override { handleStepMouse (e); }
    void mouseExit (const juce::MouseEvent& e) override { handleStepMouse (e); }
    void mouseDrag (const juce::MouseEvent& e) override { handleStepMouse (e); }
    void mouseUp (const juce::MouseEvent& e) override { handleStepMouse (e); }
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override { handleStepWheel (e, wheel); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiSlider_MouseCover)
};
