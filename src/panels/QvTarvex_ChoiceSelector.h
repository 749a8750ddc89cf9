#pragma once

#include "QvTarvex_SelectorRow.h"

#include <juce_audio_processors/juce_audio_processors.h>

// A choice parameter shown as radio buttons. The buttons never touch the parameter: the selector owns
// a hidden slider (never a child, never shown) to which the parameter is attached, so that host
// automation, undo, presets and the editor all move one value. Button i stands for the raw value i.
//
// A click on button i stores i as the current index; on the next turn of the message loop the hidden
// slider takes i, and the attachment writes the parameter inside a touch of the host's (begin, the
// value, end). Clicking the button already on writes nothing. A change of the hidden slider (the attachment
// copying a parameter change, on the message thread) turns its button on without any click callback.
// Indices outside the buttons are ignored both ways. Parents follow the choice by polling
// getSelectedIndex, by listening to the hidden slider's Value, or through the buttons' clicks.
class QvTarvex_ChoiceSelector : public QvTarvex_SelectorRow
{
public:
    explicit QvTarvex_ChoiceSelector (Kind kind);
    ~QvTarvex_ChoiceSelector() override;

    // Binds the parameter to the hidden slider (replacing an earlier binding) and shows its value.
    virtual void attach (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);

    int getSelectedIndex() const noexcept { return currentIndex; }

    void sliderValueChanged (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;
    void handleAsyncUpdate() override;

    juce::Slider hiddenSlider;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

protected:
    void bindHiddenSlider (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);
    // Turns button index on without notification and makes it the current index; false outside.
    bool showIndex (int index);
    int indexOfValue() const;

    int currentIndex = 0;
    int clickedIndex = -1;   // a click's index on its way to the hidden slider; -1 for none
    juce::StringArray choiceTexts;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_ChoiceSelector)
};
