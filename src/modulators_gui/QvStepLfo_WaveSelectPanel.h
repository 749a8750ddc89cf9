#pragma once

#include "QvModuleRadioRow.h"

// The waveform that painting on a step page's grid applies: the thirteen step waveforms and "Lock"
// (13, painting changes values only) as radio buttons over the hidden slider "waveselect", to which
// the page attaches its wave-selection parameter. The step grid follows the hidden slider's value.
class QvStepLfo_WaveSelectPanel : public QvModuleRadioRow
{
public:
    QvStepLfo_WaveSelectPanel();

    void refreshColours() override;

    // Binds the wave-selection parameter ("m1_sseq_wave", "m2_slfo_wave", ...) and shows its value.
    void attachWaveSelect (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID);

    // Turns "Lock" on with notification, which writes 13 (nothing when it is on already).
    void selectLock();

    static constexpr int lockIndex = 13;

    // The colours of the waveform buttons here and in the pop-up, from the base colour.
    static void setWaveButtonColours (QvModuleRadioRow& row, juce::Colour baseColour);

    // The step waveforms in the order of their values, then "Lock".
    static const juce::StringArray waveTexts;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvStepLfo_WaveSelectPanel)
};
