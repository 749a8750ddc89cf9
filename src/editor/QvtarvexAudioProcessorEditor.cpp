#include "QvtarvexAudioProcessorEditor.h"

QvtarvexAudioProcessorEditor::QvtarvexAudioProcessorEditor (QvtarvexAudioProcessor& p)
    : juce::AudioProcessorEditor (p), audioProcessor (p)
{
    setSize (838, 497);
}

QvtarvexAudioProcessorEditor::~QvtarvexAudioProcessorEditor() = default;

void QvtarvexAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff59bed2).darker (0.8f));
    g.setColour (juce::Colours::white);
    g.setFont (24.0f);
    g.drawFittedText ("QV-Tarvex", getLocalBounds(), juce::Justification::centred, 1);
}
