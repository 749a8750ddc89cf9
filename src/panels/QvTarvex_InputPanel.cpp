/*
 * Builds the input section from the shared level panel, giving it the input level and lock IDs.
 */
#include "QvTarvex_InputPanel.h"

QvTarvex_InputPanel::QvTarvex_InputPanel (juce::AudioProcessorValueTreeState& state)
    : QvTarvex_LevelPanelBase (state, { "Input", "in_lev", "Level  :  adjusts the input level", "in_lock" },
                               { 0.035f, 0.013f, 0.72f, 0.11f, 0.095f, 0.94f })
{
}
