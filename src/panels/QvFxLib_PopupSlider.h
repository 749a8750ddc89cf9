#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// An effect-unit knob whose value bubble speaks the knob's meaning for the effect type shown: a delay
// time in milliseconds or, synced, a note length; a vowel; a bit-crusher mode. The effect-unit panel
// sets the display kind and the sync flag whenever the type or a sync switch changes.
class QvFxLib_PopupSlider : public juce::Slider
{
public:
    // Display kinds: the four delays (free times of their own ranges), the formant's vowels and the
    // bit crusher's modes; any other kind shows no text.
    enum Kind { simpleDelay = 0, pingPongDelay, reverseDelay, multiTapDelay, formantVowel, crusherMode };

    QvFxLib_PopupSlider() = default;

    juce::String getTextFromValue (double value) override;

    // The texts, for a knob value v in 0..1. Computed in single precision: a delay's shortest time
    // must read 30 ms, not 29.
    static juce::String msText (float v, float lowSeconds, float highSeconds);
    static juce::String noteLengthText (float v);
    static juce::String vowelText (float v);
    static juce::String modeText (float v);

    int kind = 0;
    bool syncText = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvFxLib_PopupSlider)
};
