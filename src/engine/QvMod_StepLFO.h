#pragma once

#include "QvMod_StepUnit.h"

// Modulator kind 1: sixteen steps whose waves run at their own rate, a note value from stepRateTable
// (mode 0) or a multiple 0.1..20 of the step speed (mode 1). A step's wave restarts at phase 0 when
// the step is entered and is not locked to the host; the step sequence is.
class QvMod_StepLFO : public QvMod_StepUnit
{
public:
    explicit QvMod_StepLFO (int modSlotIndex);

    void reset() override;
    void process (float* dest, const juce::dsp::ProcessContextReplacing<float>& audio,
                  float ppqPosition, bool isPlaying, int numSamples) noexcept override;
    void setParameter (int localIndex, float value) noexcept override;

private:
    void readParameters() noexcept override;

    // The wave increment of a step while it plays.
    float stepRate (int step) const noexcept;

    static float rateMultiplierOf (float value) noexcept;

    std::atomic<int> stepRateModeParam { 0 };
    std::array<std::atomic<int>, numSteps> stepRateIndexParam {};
    std::array<std::atomic<float>, numSteps> stepRateMultiplierParam {};

    int stepRateMode = 0;
    std::array<int, numSteps> stepRateIndex {};
    std::array<float, numSteps> stepRateMultiplier {};
    std::array<float, numSteps> stepRateIncrement {};
    int currentStep = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvMod_StepLFO)
};
