#pragma once

#include "QvStepLfo_PresetMenuHandler.h"
#include "QvStepLfo_WaveSelectPanel.h"
#include "QvStepPageOps.h"
#include "qvModulator_GuiCommon.h"

// The step-LFO page (modulator kind 1) of one modulator slot: the step-sequencer page's design with a
// rate row between the on/off row and the strip, a strip with the step-rate mode toggle instead of
// direction buttons and a third randomize/clear pair for the rates. Randomize and clear of the step
// values also switch the wave selection to "Lock", and the rate row follows the mode toggle (and so
// the mode parameter, also under automation or a preset) within 350 ms.
class QvStepLfo_Main : public QvStepLfo_PresetMenuHandler,
                       public qvModulator_GuiCommon,
                       public juce::MultiTimer
{
public:
    QvStepLfo_Main();
    ~QvStepLfo_Main() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void attachToModulator (juce::AudioProcessorValueTreeState& state, int modSlot) override;
    void bindDisplayValue (juce::Value value) override;
    void setPresetFolder (juce::String folder) override;
    juce::String getPresetFolder() override;
    void refreshColours() override;
    void layoutChildren() override;
    void handleAsyncUpdate() override;
    void sliderValueChanged (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;
    void timerCallback (int timerID) override;

    QvStepLfo_WaveSelectPanel waveSelectPanel;
    juce::Random random;
    juce::Rectangle<float> waveSelectArea;
    juce::Rectangle<int> gridArea, lockArea, onOffArea, rateArea, stripArea;

private:
    using qvModulator_GuiCommon::timerCallback;

    QvStepPageParts parts();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvStepLfo_Main)
};
