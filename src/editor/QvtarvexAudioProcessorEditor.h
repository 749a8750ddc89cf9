#pragma once

#include "../processor/QvtarvexAudioProcessor.h"

// The editor window. For now it shows the plug-in's name; the panels are added section by section.
class QvtarvexAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit QvtarvexAudioProcessorEditor (QvtarvexAudioProcessor& p);
    ~QvtarvexAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;

private:
    QvtarvexAudioProcessor& audioProcessor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvtarvexAudioProcessorEditor)
};
