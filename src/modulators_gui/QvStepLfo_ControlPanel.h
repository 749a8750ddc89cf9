#pragma once

#include "QvModule_CLAF_StepRateModeButton.h"
#include "QvStepControlStrip.h"

// The step LFO's control strip: preset menu button, speed menu, start, size and swing boxes, the
// step-rate mode toggle (mode 1 note values, mode 2 multipliers of the sequence speed), the
// randomize/clear pairs of the step values, the step on/off states and the step rates, and the
// shift arrows.
//
// State tree "numbsliders": "spd" (the speed's item index), "start", "size", "stepratemode",
// "swing".
class QvStepLfo_ControlPanel : public QvStepControlStrip
{
public:
    QvStepLfo_ControlPanel();
    ~QvStepLfo_ControlPanel() override;

    void layoutChildren() override;
    void resized() override;
    const juce::ValueTree& getState() override;
    void loadState (const juce::ValueTree& tree);
    void addPageListener (juce::Button::Listener* listener) override;

    void attachParameters (juce::AudioProcessorValueTreeState& state, const juce::String& startID, const juce::String& sizeID,
                           const juce::String& speedID, const juce::String& modeID, const juce::String& swingID);

    QvModule_CLAF_StepRateModeButton rateModeLook;
    QvUI_RndRstButton stepRatePair;
    juce::TextButton rateModeButton;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> rateModeAttachment;
    juce::Rectangle<int> rateModeTextArea, rateModeArea;

    std::vector<QvUI_RndRstButton*> pairs() override { return { &stepWavePair, &stepOnOffPair, &stepRatePair }; }

protected:
    void paintTexts (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvStepLfo_ControlPanel)
};
