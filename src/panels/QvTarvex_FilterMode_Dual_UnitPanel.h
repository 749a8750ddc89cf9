#pragma once

#include "QvTarvex_Dual_FilterSlopeButton.h"
#include "QvTarvex_Dual_FilterTypeButton.h"
#include "QvTarvex_KnobUnitWithModPanel.h"
#include "editor/QvCLAF_PowerButton.h"
#include "editor/QvTarvex_CLAF_NumbBoxSlider.h"
#include "editor/QvTarvex_CLAF_SectionLabel.h"

// One filter of the dual mode (0 or 1, "dual_f1_..." or "dual_f2_..."): power switch and title, the
// resonance, drive and smoothing boxes in a column under them, the cutoff knob in the middle with the
// slope and type selectors under it, offset at the top right, pan and level at the bottom. The power
// switch turns the filter off in the engine; the controls stay usable.
class QvTarvex_FilterMode_Dual_UnitPanel : public QvTarvex_GuiCommon
{
public:
    QvTarvex_FilterMode_Dual_UnitPanel (juce::AudioProcessorValueTreeState& state, int unitIndex);
    ~QvTarvex_FilterMode_Dual_UnitPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColours() override;
    void updateLayout() override;

private:
    QvTarvex_CLAF_SectionLabel labelLook;
    QvTarvex_CLAF_NumbBoxSlider numberBoxLook;
    QvCLAF_PowerButton powerLook;

public:
    const int unitIndex;
    QvTarvex_Dual_FilterSlopeButton slopeButton;
    QvTarvex_Dual_FilterTypeButton typeButton;
    juce::Slider resoKnob, driveBox, smoothBox;
    juce::OwnedArray<QvTarvex_KnobUnitWithModPanel> knobUnits;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> attachments;
    juce::TextButton powerButton;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> powerAttachment;
    juce::Label titleLabel;

    // As last computed by updateLayout.
    std::array<juce::Rectangle<int>, 4> unitArea;
    juce::Rectangle<int> titleArea, powerArea, slopeArea, typeArea, resoArea, driveArea, smoothArea;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_FilterMode_Dual_UnitPanel)
};
