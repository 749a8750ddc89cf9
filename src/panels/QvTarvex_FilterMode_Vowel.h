#pragma once

#include "QvTarvex_FilterMode_Vowel_UnitPanel.h"

// The vowel (formant) filter's panel: its three formant unit panels side by side, divided by lines.
// The unit panels own their controls and bindings.
class QvTarvex_FilterMode_Vowel : public QvTarvex_GuiCommon
{
public:
    explicit QvTarvex_FilterMode_Vowel (juce::AudioProcessorValueTreeState& state);
    ~QvTarvex_FilterMode_Vowel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColours() override;
    void updateLayout() override;

    // Vowel units 1 to 3.
    juce::OwnedArray<QvTarvex_FilterMode_Vowel_UnitPanel> unitPanels;

    // As last computed by updateLayout.
    std::array<juce::Rectangle<int>, 3> unitAreas;
    juce::Path separatorPath;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_FilterMode_Vowel)
};
