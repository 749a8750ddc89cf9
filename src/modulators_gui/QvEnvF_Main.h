#pragma once

#include "QvEnvF_SignalDisp.h"
#include "QvModule_CLAF_BiKnob.h"
#include "QvModule_CLAF_Knob1.h"
#include "qvModulator_GuiCommon.h"

// The envelope-follower page (modulator kind 3) of one modulator slot: the scrolling level display
// over a row of six knobs HP, LP, Attack, Release, Gain (bipolar, with a centre detent) and Level.
// The knobs work through their attachments alone.
class QvEnvF_Main : public qvModulator_GuiCommon
{
public:
    QvEnvF_Main();
    ~QvEnvF_Main() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void attachToModulator (juce::AudioProcessorValueTreeState& state, int modSlot) override;
    void bindDisplayValue (juce::Value value) override;
    void refreshColours() override;
    void layoutChildren() override;
    void handleAsyncUpdate() override;

    void setUpKnob (juce::Slider& slider, const juce::String& name, const juce::String& tooltip, bool bipolar);

    QvModule_CLAF_Knob1 knobLook;
    QvModule_CLAF_BiKnob biKnobLook;
    juce::Slider hpKnob, lpKnob, attackKnob, releaseKnob, levelKnob;
    CenterSnapSlider gainKnob;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> sliderAttachments;
    QvEnvF_SignalDisp signalDisplay;
    juce::Rectangle<int> displayArea, knobRow, knobAreas[6];

    // The knobs left to right, in the order of their parameters.
    juce::Slider* const knobs[6] { &hpKnob, &lpKnob, &attackKnob, &releaseKnob, &gainKnob, &levelKnob };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvEnvF_Main)
};
