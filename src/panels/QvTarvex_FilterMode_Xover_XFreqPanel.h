#pragma once

#include "editor/QvTarvex_CLAF_SectionLabel.h"
#include "editor/QvTarvex_CLAF_XFreqKnob.h"
#include "editor/QvTarvex_GuiCommon.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The crossover mode's strip: the low/mid and mid/high crossover knobs, a frequency readout beside
// each, and the band diagram (three band outlines crossing at the two crossovers, in a gradient of the
// base colour) with the captions "LOW/MID" and "MID/HIGH". The readouts follow every change of the
// knobs, whoever makes it.
class QvTarvex_FilterMode_Xover_XFreqPanel : public QvTarvex_GuiCommon
{
public:
    QvTarvex_FilterMode_Xover_XFreqPanel();
    ~QvTarvex_FilterMode_Xover_XFreqPanel() override;

    // Binds knob 1 and knob 2 (replacing earlier bindings).
    void attach (juce::AudioProcessorValueTreeState& state, const juce::String& lowMidId, const juce::String& midHighId);

    // Readout 0 shows knob value v as 50..1300 Hz, readout 1 as 1400..14000 Hz, both on the crossover
    // engine's curve; other indices do nothing.
    void updateFreqLabel (int index, float value);

    void sliderValueChanged (juce::Slider* slider) override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColours() override;
    void updateLayout() override;

private:
    QvTarvex_CLAF_SectionLabel labelLook;
    QvTarvex_CLAF_XFreqKnob knobLook;

public:
    std::array<juce::Slider, 2> xfreqKnobs;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> attachments;
    std::array<juce::Label, 2> freqLabels;

    // As last computed by updateLayout.
    std::array<juce::Rectangle<int>, 2> textArea, knobArea, labelArea;
    juce::Path bandPath;
    juce::ColourGradient bandGradient;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_FilterMode_Xover_XFreqPanel)
};
