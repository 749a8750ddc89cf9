#pragma once

#include "QvTarvex_ChoiceSelector.h"

// The filter-mode column "SVF", "Reso", "Xover", "Dual", "Formant" (filt_mode). The filter section
// polls getSelectedIndex to show the mode's panel.
class QvTarvex_FilterModeButton : public QvTarvex_ChoiceSelector
{
public:
    QvTarvex_FilterModeButton() : QvTarvex_ChoiceSelector (Kind::filterMode) {}

    // Binds "filt_mode"; the binding's first update shows the mode.
    void attach (juce::AudioProcessorValueTreeState& state) { bindHiddenSlider (state, "filt_mode"); }
    using QvTarvex_ChoiceSelector::attach;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_FilterModeButton)
};
