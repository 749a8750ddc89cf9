#pragma once

#include "QvRndRstButton.h"
#include "editor/QvCLAF_FlatButton.h"
#include "editor/QvTarvex_CLAF_NumbBoxSlider.h"
#include "editor/QvTarvex_CLAF_RndParamLabel.h"
#include "editor/QvTarvex_CLAF_SectionLabel.h"
#include "editor/QvTarvex_GuiCommon.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

// The randomizer section: for each of the six target sections (filter, amp/pan, MOD1, MOD2, FX1, FX2)
// a caption, the "R" and "C" pair and the range box of its randomizing; and the two options that let
// randomizing reach the modulation depths and the effect types. The ranges and options are parameters
// bound here; the pairs' clicks go to the editor's button listener, which looks the section up by the
// button's componentID ("rnd_filt", "clr_fx2", ...) and randomizes or clears it. The captions' look is
// one instance for every randomizer panel in the process. Message thread only.
class QvTarvex_RandomizerPanel : public QvTarvex_GuiCommon
{
public:
    static constexpr int numSections = 6;

    QvTarvex_RandomizerPanel (juce::AudioProcessorValueTreeState& state, juce::Slider::Listener* sliderListener,
                              juce::Button::Listener* buttonListener);
    ~QvTarvex_RandomizerPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColours() override;
    void updateLayout() override;

private:
    QvTarvex_CLAF_SectionLabel titleLook;
    QvCLAF_FlatButton optionLook;
    QvTarvex_CLAF_NumbBoxSlider rangeLook;
    juce::SharedResourcePointer<QvTarvex_CLAF_RndParamLabel> captionLook;

public:
    std::array<QvRndRstButton, numSections> sectionButtons;
    std::array<juce::Slider, numSections> rangeBoxes;
    std::array<juce::Label, numSections> captions;
    // 0 "Mod Depth" (rndopt_m), 1 "FX Type" (rndopt_f).
    std::array<juce::TextButton, 2> optionSwitches;

private:
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> sliderAttachments;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> buttonAttachments;

public:
    juce::Label title;

    // As last computed by updateLayout.
    juce::Rectangle<int> titleArea;
    std::array<juce::Rectangle<int>, numSections> captionAreas, pairAreas, rangeAreas;
    std::array<juce::Rectangle<int>, 2> optionAreas;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_RandomizerPanel)
};
