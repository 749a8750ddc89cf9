#pragma once

#include "QvStepControlStrip.h"
#include "QvStepSEQ_SeqDirButton.h"

// The step sequencer's control strip: preset menu button, direction buttons, speed menu, start,
// size and swing boxes, the randomize/clear pairs of the step values ("Step Wave") and of the step
// on/off states ("Step OnOff"), and the shift arrows.
//
// State tree "numbsliders": "dir" (the direction's index), "spd" (the speed's item index), "start",
// "size", "swing". Restoring clamps "dir" to the directions and writes through the controls.
class QvStepSEQ_ControlPanel : public QvStepControlStrip
{
public:
    QvStepSEQ_ControlPanel();

    void layoutChildren() override;
    void resized() override;
    const juce::ValueTree& getState() override;
    void loadState (const juce::ValueTree& tree);

    void attachParameters (juce::AudioProcessorValueTreeState& state, const juce::String& dirID, const juce::String& speedID,
                           const juce::String& startID, const juce::String& sizeID, const juce::String& swingID);

    QvStepSEQ_SeqDirButton dirButtons;
    juce::Rectangle<int> dirArea;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvStepSEQ_ControlPanel)
};
