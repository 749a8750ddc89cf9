#pragma once

#include "QvTarvex_LevelPanelBase.h"

// The input section: the input level with its meter (capture channels 0 and 1) and the input lock.
class QvTarvex_InputPanel : public QvTarvex_LevelPanelBase
{
public:
    explicit QvTarvex_InputPanel (juce::AudioProcessorValueTreeState& state);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_InputPanel)
};
