#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// A small record embedded by value in the resonator LFOs and the tremolo/pan effect: an on flag, a
// table and a linear smoothed value. Its owners give it its meaning; destruction frees the table.
struct SmoothedTableBuffer
{
    bool on = false;
    juce::Array<float> table;
    juce::SmoothedValue<float> smoothed;
};
