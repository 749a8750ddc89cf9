#pragma once

#include "shared_dsp/BlockRamp.h"
#include "QvModEngine_UnitBase.h"

// Modulator kind 3: follows the loudness of the plug-in's own input. A mono sum of the block is
// band-limited by a high-pass and a low-pass, rectified and followed with separate attack and release
// times; a gain (-24..+32 dB), a clip to 0..1 and an output level follow.
//
// The side-chain filters are designed at the current sample rate: the low-pass knob spans 100 Hz to
// 0.409 x the rate, and every cutoff is kept below 0.45 x the rate, so no rate makes them unstable.
class QvMod_EnvF : public QvModEngine_UnitBase
{
public:
    explicit QvMod_EnvF (int modSlotIndex);

    void initialise() override;
    void reset() override;
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (float* dest, const juce::dsp::ProcessContextReplacing<float>& audio,
                  float ppqPosition, bool isPlaying, int numSamples) noexcept override;
    void setParameter (int localIndex, float value) noexcept override;

    // The linear gain of the "_envf_gn" knob value.
    static float gainOf (float value) noexcept;

    // The per-sample follower coefficient for a time constant in seconds.
    static float followerCoefficient (double seconds, double sampleRate) noexcept;

private:
    // Audio thread: takes the knob values, re-deriving the coefficients and ramp targets.
    void readParameters() noexcept;
    void designHighPass() noexcept;
    void designLowPass() noexcept;
    float limitCutoff (float hz) const noexcept;

    static constexpr int cutoffRampSteps = 22;

    // "Not yet set" for the attack and release knobs: the follower then jumps to its input.
    static constexpr float unset = -1.0f;

    std::atomic<float> highPassParam { unset };
    std::atomic<float> lowPassParam { unset };
    std::atomic<float> attackParam { unset };
    std::atomic<float> releaseParam { unset };
    std::atomic<float> gainParam { 0.0f };
    std::atomic<float> levelParam { 0.0f };

    float followerLevel = 0.0f;
    float attackCoefficient = 0.0f;
    float releaseCoefficient = 0.0f;
    float attackValue = unset;
    float releaseValue = unset;
    double coefficientRate = 0.0;

    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> gainRamp;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> levelRamp;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> highPassCutoff;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> lowPassCutoff;
    BlockRampClock rampClock;
    juce::SingleThreadedIIRFilter highPassFilter;
    juce::SingleThreadedIIRFilter lowPassFilter;
    juce::AudioBuffer<float> sideChainBuffer { 2, 10 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvMod_EnvF)
};
