#pragma once

#include "QvPresetMenuHandler.h"
#include "QvStepLfo_WaveSelectPanel.h"
#include "QvStepPageOps.h"
#include "qvModulator_GuiCommon.h"

// The step-sequencer page (modulator kind 2) of one modulator slot: the wave selection at the top,
// the step grid, the lock and on/off rows and the control strip. The page glues them together: it
// randomizes and clears the unlocked steps of the active window, shifts the window, records lock
// clicks in the grid, dims what lies outside the window whenever start or size change, and opens
// the module preset menu. Everything the user changes is a host parameter written through the
// controls' attachments; the page keeps no copy of any.
class QvStepSEQ_Main : public QvPresetMenuHandler,
                       public qvModulator_GuiCommon
{
public:
    QvStepSEQ_Main();
    ~QvStepSEQ_Main() override;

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

    QvStepLfo_WaveSelectPanel waveSelectPanel;
    juce::Random random;
    juce::Rectangle<float> waveSelectArea;
    juce::Rectangle<int> gridArea, lockArea, onOffArea, stripArea;

private:
    QvStepPageParts parts();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvStepSEQ_Main)
};
