#pragma once

#include "shared_dsp/BlockRamp.h"

#include <juce_dsp/juce_dsp.h>

#include <atomic>

// The resonator's envelope follower: the level of the mode's input as a control signal 0..1 per host
// sample. It rectifies 0.707 x (left + right) (or the one channel of a mono block) and follows it with
// an attack of 0.03 to 0.15 s and a release of 0.08 to 1 s (exp (-1 / (time x rate)) per sample), then
// applies a gain of 0 to +2 dB that ramps over floor (rate x 0.0005) blocks.
//
// The setters run on whichever thread changed the parameter and only store; the coefficients are
// computed on the audio thread, at the rate of the latest prepare, whenever a time or the rate changed.
class EnvelopeFollower
{
public:
    EnvelopeFollower();

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;

    // Raw parameter values 0..1.
    void setAttack (float value) noexcept { attackValue.store (value); }
    void setRelease (float value) noexcept { releaseValue.store (value); }
    void setGain (float value) noexcept { gainValue.store (value); }

    // 0 attack, 1 release: recomputes that coefficient from the stored time at the current rate.
    void updateTimeCoefficient (int which) noexcept;

    // Writes n values into out from the input block.
    void process (float* out, const juce::dsp::AudioBlock<const float>& input, int n) noexcept;

    float getLevel() const noexcept { return level; }
    float getAttackCoefficient() const noexcept { return attackCoefficient; }
    float getReleaseCoefficient() const noexcept { return releaseCoefficient; }

    static float attackSeconds (float value) noexcept;
    static float releaseSeconds (float value) noexcept;

private:
    static float coefficientFor (float seconds, double sampleRate) noexcept;

    juce::dsp::ProcessSpec processSpec { 44100.0, 512, 2 };
    float level = 0.0f;
    std::atomic<float> attackValue { 0.5f };
    std::atomic<float> releaseValue { 0.5f };
    std::atomic<float> gainValue { 0.0f };
    float appliedAttack = -1.0f, appliedRelease = -1.0f;
    float attackCoefficient = 0.0f, releaseCoefficient = 0.0f;
    juce::SmoothedValue<float> gainSmoother;
    BlockRampClock rampClock;   // the gain ramp counts blocks
    juce::AudioBuffer<float> workBuffer;
};
