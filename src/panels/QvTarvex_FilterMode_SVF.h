#pragma once

#include "QvTarvex_KnobUnitWithModPanel.h"
#include "QvTarvex_PrePostButton.h"
#include "QvTarvex_SVF_FilterTypeButton.h"
#include "QvPanelSetUp.h"
#include "editor/QvCLAF_Tarvex_FlatMenu.h"
#include "editor/QvTarvex_CLAF_NumbBoxSlider.h"
#include "editor/QvTarvex_CLAF_SectionLabel.h"

// The state-variable filter's panel: a settings strip (the filter type under the "Settings" label,
// then drive pre/post, cutoff smoothing and offset range under their captions) over five modulatable
// knobs: drive, filter output ("SVF_MODE", drawn with the captions BP, LP and HP), cutoff, resonance
// and the left/right offset. Everything is bound through attachments; the panel has no state.
class QvTarvex_FilterMode_SVF : public QvTarvex_GuiCommon
{
public:
    explicit QvTarvex_FilterMode_SVF (juce::AudioProcessorValueTreeState& state);
    ~QvTarvex_FilterMode_SVF() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColours() override;
    void updateLayout() override;

    static constexpr int numKnobs = 5;

private:
    QvTarvex_CLAF_SectionLabel labelLook;
    QvTarvex_CLAF_NumbBoxSlider numberBoxLook;
    QvCLAF_Tarvex_FlatMenu menuLook;

public:
    juce::Label settingsLabel;
    QvTarvex_PrePostButton prePostSelector;
    juce::Slider cfSmoothBox;
    QvPanelSetUp::FixedLookMenu offsetRangeBox;
    QvTarvex_SVF_FilterTypeButton typeSelector;
    // 0 cutoff, 1 filter output, 2 drive, 3 resonance, 4 offset.
    juce::OwnedArray<QvTarvex_KnobUnitWithModPanel> knobUnits;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> cfSmoothAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> offsetRangeAttachment;

    // As last computed by updateLayout; knobAreas left to right, captions and controls by column.
    juce::Rectangle<int> topArea, knobArea, labelArea, typeArea;
    std::array<juce::Rectangle<int>, 3> captionAreas, controlAreas;
    std::array<juce::Rectangle<int>, numKnobs> knobAreas;
    juce::Path separatorPath;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_FilterMode_SVF)
};
