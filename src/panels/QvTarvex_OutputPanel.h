#pragma once

#include "QvTarvex_LevelPanelBase.h"
#include "editor/QvCLAF_FlatButton2.h"

#include <array>

// The output section: the output level, the limiter and bypass switches in a column between the knob
// and the meter (capture channels 2 and 3), and the output lock.
class QvTarvex_OutputPanel : public QvTarvex_LevelPanelBase
{
public:
    explicit QvTarvex_OutputPanel (juce::AudioProcessorValueTreeState& state);
    ~QvTarvex_OutputPanel() override;

    void resized() override;
    void applyColours() override;

private:
    QvCLAF_FlatButton2 switchLook;

    int layOutMiddle (int knobRight) override;

public:
    // 0 "Limiter" (out_lim), 1 "Bypass" (out_byp).
    std::array<juce::TextButton, 2> switches;

    // As last computed by updateLayout.
    juce::Rectangle<int> columnArea;
    std::array<juce::Rectangle<int>, 2> switchAreas;

private:
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> switchAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_OutputPanel)
};
