#pragma once

#include "QvTarvex_FilterMode_Xover_msbButton.h"
#include "QvTarvex_KnobUnitWithModPanel.h"
#include "editor/QvTarvex_CLAF_SectionLabel.h"

// One band of the crossover mode (0 low, 1 mid, 2 high): its title, five modulatable knobs (drive in
// the middle, width and dry/wet on the left, pan and level on the right) and the band's mute, solo and
// bypass switches under the drive knob, all bound to the "xover_low_...", "xover_mid_..." or
// "xover_high_..." parameters.
class QvTarvex_FilterMode_Xover_BandUnit : public QvTarvex_GuiCommon
{
public:
    QvTarvex_FilterMode_Xover_BandUnit (juce::AudioProcessorValueTreeState& state, int bandIndex);
    ~QvTarvex_FilterMode_Xover_BandUnit() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColours() override;
    void updateLayout() override;

private:
    QvTarvex_CLAF_SectionLabel labelLook;

public:
    const int bandIndex;
    juce::OwnedArray<QvTarvex_KnobUnitWithModPanel> knobUnits;
    QvTarvex_FilterMode_Xover_msbButton msbButton;
    juce::Label titleLabel;

    // As last computed by updateLayout.
    juce::Rectangle<int> titleArea, msbArea;
    std::array<juce::Rectangle<int>, 5> unitArea;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_FilterMode_Xover_BandUnit)
};
