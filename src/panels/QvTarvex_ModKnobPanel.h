#pragma once

#include "ModKnob.h"
#include "editor/QvTarvex_CLAF_ModKnob.h"
#include "editor/QvTarvex_GuiCommon.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The pair of depth knobs under a modulatable knob: "1" for the MOD1 depth, "2" for the MOD2 depth,
// side by side on a black rounded plate.
class QvTarvex_ModKnobPanel : public QvTarvex_GuiCommon
{
public:
    explicit QvTarvex_ModKnobPanel (bool sideBySide);
    ~QvTarvex_ModKnobPanel() override;

    // Binds knob "1" and knob "2" (replacing earlier bindings).
    void attach (juce::AudioProcessorValueTreeState& state, const juce::String& depth1Id, const juce::String& depth2Id);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColours() override;
    void updateLayout() override;

private:
    QvTarvex_CLAF_ModKnob look;

public:
    const bool sideBySide;
    std::array<ModKnob, 2> knobs;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> attachments;

    // As last computed by updateLayout.
    std::array<juce::Rectangle<int>, 2> knobAreas;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_ModKnobPanel)
};
