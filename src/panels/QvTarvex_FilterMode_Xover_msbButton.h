#pragma once

#include "QvTarvex_SelectorRow.h"

#include <juce_audio_processors/juce_audio_processors.h>

// A crossover band's mute, solo and bypass switches "M", "S", "B": three independent toggles, each
// bound to its own switch parameter. How solo and mute act on each other is the processor's; the
// buttons only show it.
class QvTarvex_FilterMode_Xover_msbButton : public QvTarvex_SelectorRow
{
public:
    QvTarvex_FilterMode_Xover_msbButton() : QvTarvex_SelectorRow (Kind::xoverToggles) {}

    void attach (juce::AudioProcessorValueTreeState& state, const juce::String& muteId,
                 const juce::String& soloId, const juce::String& bypassId)
    {
        attachments.clear();
        const juce::String ids[] = { muteId, soloId, bypassId };

        for (int i = 0; i < buttons.size(); ++i)
            attachments.add (new juce::AudioProcessorValueTreeState::ButtonAttachment (state, ids[i], *buttons[i]));
    }

    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> attachments;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_FilterMode_Xover_msbButton)
};
