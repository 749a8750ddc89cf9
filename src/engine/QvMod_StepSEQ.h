#pragma once

#include "QvMod_StepUnit.h"

// Modulator kind 2: sixteen steps played in one of six directions (forward, backward, ping-pong,
// ping-pong with repeated ends, random, random walk). Every change of the 16th within the cycle is a
// tick that picks the next step and restarts its wave, which runs one cycle per step.
class QvMod_StepSEQ : public QvMod_StepUnit
{
public:
    explicit QvMod_StepSEQ (int modSlotIndex);

    void reset() override;
    void process (float* dest, const juce::dsp::ProcessContextReplacing<float>& audio,
                  float ppqPosition, bool isPlaying, int numSamples) noexcept override;
    void setParameter (int localIndex, float value) noexcept override;

private:
    std::atomic<int> directionParam { 0 };
    int lastTick = -1;
    int currentStep = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvMod_StepSEQ)
};
