/*
 * Builds the direction row on the shared radio-row base with its own look and fixed colours, binds
 * it to a parameter through a hidden slider, and selects a button from a stored number.
 */
#include "QvStepSEQ_SeqDirButton.h"
#include "QvModule_CLAF_SeqDirButton.h"
#include "QvStepColumns.h"

QvStepSEQ_SeqDirButton::QvStepSEQ_SeqDirButton()
    : QvModuleRadioRow (std::make_unique<QvModule_CLAF_SeqDirButton>(), { ">", "<", "><1", "><2", "R1", "R2" },
                        "Seq Dir", 0.166666672f)
{
    setButtonTooltips ("Direction  :  sets the running direction of the sequencer");
    // Fixed: the direction row does not follow the base colour.
    setButtonColours (juce::Colour (0xffdddddd), juce::Colour (0x00dddddd), juce::Colour (0xff080808),
                      juce::Colour (0xffdddddd));
}

void QvStepSEQ_SeqDirButton::attachDirection (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID)
{
    attachHiddenSlider (state, parameterID);
}

void QvStepSEQ_SeqDirButton::selectDirection (float value)
{
    // Clamps before truncating: 7.9 selects "R2", 4.6 selects "R1", and −2 or NaN selects ">".
    chooseIndex ((int) juce::jlimit (0.0, 5.0, QvStepColumns::finiteOr (value, 0.0)));
}
