#pragma once

#include <juce_core/juce_core.h>

// A two-stage one-pole low-pass whose coefficient grows with the distance between its stages: small
// movements are smoothed at about 2 Hz while a large jump is followed quickly, without overshoot. The
// dual and vowel units and the crossover bands run it over their per-sample pan modulation.
struct DynamicSmoother
{
    // From the owner's prepare: a 2 Hz base frequency and a sensitivity of 0.012.
    void setup (double newSampleRate) noexcept;
    void reset() noexcept;

    // Smooths values in place; a null array changes nothing.
    void process (float* values, int count) noexcept;

    float sampleRate = 44100.0f;
    float sensitivity = 0.012f;
    float baseCoefficient = 0.0f;
    float low1Prev = 0.0f;
    float low2Prev = 0.0f;
    float bandPrev = 0.0f;
    float low1 = 0.0f;
    float low2 = 0.0f;
};
