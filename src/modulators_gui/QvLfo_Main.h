#pragma once

#include "QvLfo_WaveformButton.h"
#include "QvLfo_WaveformDisp.h"
#include "QvModule_CLAF_FlatButton.h"
#include "QvModule_CLAF_Knob1.h"
#include "qvModulator_GuiCommon.h"

// The LFO page (modulator kind 0) of one modulator slot: Rate and Phase knobs with their texts
// (the rate in Hz, or as a note value while Sync is on; the phase in per cent), the Sync toggle, the
// row of waveform buttons and the display with the running phase.
//
// The page learns the waveform chosen by polling the button row every 333 ms while it is shown: while
// it is visible and enabled (the unit panel hides and disables the pages it does not show, the
// modulation section the slot it does not show).
class QvLfo_Main : public qvModulator_GuiCommon
{
public:
    QvLfo_Main();
    ~QvLfo_Main() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void visibilityChanged() override;
    void enablementChanged() override;

    void attachToModulator (juce::AudioProcessorValueTreeState& state, int modSlot) override;
    void bindDisplayValue (juce::Value value) override;
    void bindOutputValue (juce::Value value) override;
    void refreshColours() override;
    void layoutChildren() override;
    void handleAsyncUpdate() override;
    void timerCallback() override;
    void sliderValueChanged (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;

    // 0 the rate text, 1 the phase text.
    void updateValueText (int which);

    // The rate text of a knob value, with sync on or off.
    static juce::String rateText (double value, bool synced);
    static juce::String phaseText (double value);

    // The note values of the synced rate, slowest first (the engine's rows).
    static const juce::StringArray lfoRateNames;

    QvModule_CLAF_Knob1 knobLook;
    QvModule_CLAF_FlatButton flatButtonLook;
    juce::Rectangle<int> leftArea, rightArea, waveButtonArea, rateKnobArea, phaseKnobArea, syncArea, displayArea,
                         textStrip, rateTextArea, phaseTextArea;
    juce::String rateTextShown { "0.5Hz" };
    juce::String phaseTextShown { "000%" };
    juce::Slider rateKnob, phaseKnob;
    juce::TextButton syncButton;
    QvLfo_WaveformDisp waveformDisplay;
    std::unique_ptr<QvLfo_WaveformButton> waveformButton;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> sliderAttachments;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> buttonAttachments;

private:
    void setSyncColours();
    void updatePolling();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvLfo_Main)
};
