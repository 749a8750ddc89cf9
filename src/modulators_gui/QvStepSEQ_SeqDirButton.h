#pragma once

#include "QvModuleRadioRow.h"

// The step sequencer's running direction as six radio buttons over the hidden slider "Seq Dir", to
// which the control strip attaches the direction parameter: ">" forward, "<" backward, "><1"
// ping-pong, "><2" ping-pong repeating the end steps, "R1" random, "R2" random walk.
class QvStepSEQ_SeqDirButton : public QvModuleRadioRow
{
public:
    QvStepSEQ_SeqDirButton();

    void attachDirection (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID);

    // Turns the button clamp(trunc(value), 0, 5) on with notification, which writes its index unless
    // it was on already; what is not a number selects ">".
    void selectDirection (float value);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvStepSEQ_SeqDirButton)
};
