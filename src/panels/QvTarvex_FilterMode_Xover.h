#pragma once

#include "QvTarvex_FilterMode_Xover_BandUnit.h"
#include "QvTarvex_FilterMode_Xover_XFreqPanel.h"

// The three-band crossover's panel: the crossover-frequency strip across the top and the low, mid and
// high band units side by side under it. The children own their controls and bindings; this panel
// builds them, lays them out and draws the frame lines between them.
class QvTarvex_FilterMode_Xover : public QvTarvex_GuiCommon
{
public:
    explicit QvTarvex_FilterMode_Xover (juce::AudioProcessorValueTreeState& state);
    ~QvTarvex_FilterMode_Xover() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColours() override;
    void updateLayout() override;

    // 0 low, 1 mid, 2 high.
    juce::OwnedArray<QvTarvex_FilterMode_Xover_BandUnit> bandUnits;
    QvTarvex_FilterMode_Xover_XFreqPanel crossoverPanel;

    // As last computed by updateLayout.
    juce::Rectangle<int> topArea, lowerArea, crossoverArea;
    std::array<juce::Rectangle<int>, 3> bandAreas;
    juce::Path separatorPath;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_FilterMode_Xover)
};
