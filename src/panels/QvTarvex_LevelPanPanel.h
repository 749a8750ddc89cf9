#pragma once

#include "QvTarvex_KnobUnitWithModPanel.h"

// The amp and pan of the filter output, one over the other, each a knob with its MOD1 and MOD2 depth
// knobs. Pan has the centre detent, amp none.
class QvTarvex_LevelPanPanel : public QvTarvex_GuiCommon
{
public:
    explicit QvTarvex_LevelPanPanel (juce::AudioProcessorValueTreeState& state);
    ~QvTarvex_LevelPanPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColours() override;
    void updateLayout() override;

    // 0 amp, 1 pan.
    juce::OwnedArray<QvTarvex_KnobUnitWithModPanel> knobUnits;

    // As last computed by updateLayout.
    std::array<juce::Rectangle<int>, 2> unitAreas;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_LevelPanPanel)
};
