#pragma once

#include "FxDynamicsBase.h"

// Effect type 12: a hard-knee 8:1 compressor on the stereo pair as one. The detector follows
// |max (L, R)| (the larger signed sample, then its magnitude) with an instant attack and a release at
// a quarter of the release time; above the threshold the target gain is (e / T)^-0.875, and the applied
// gain moves towards it at the attack time while it falls and the release time while it rises.
// Make-up gain 0..+12 dB follows. The unit starts at +6 dB threshold, 18.5 ms attack, 187 ms release.
class QvFxLib_Comp : public FxDynamicsBase
{
public:
    QvFxLib_Comp();

    void reset() noexcept override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context, FxSlotResources& slot) noexcept override;
    void setParameter (int localIndex, float value) noexcept override;

    // exp (-1.0023935 / (t x fs)): a one-pole coefficient for a time t in seconds; 0.99 where that is
    // not finite. Shared with the gate's increments.
    static float timeCoefficient (float seconds, double sampleRate) noexcept;

    float getThreshold() const noexcept { return threshold; }
    float getCurrentGain() const noexcept { return currentGain; }
    float getEnvelope() const noexcept { return envelope; }

private:
    void updateTimes() noexcept override;

    float threshold = 1.0f;
    static constexpr float ratio = 8.0f;
    float attackCoefficient = 0.0f, releaseCoefficient = 0.0f, detectorRelease = 0.0f;
    float envelope = 0.0f;
    float gainFactor = 1.0f;
    float currentGain = 1.0f;
    float outputGain = 1.0f;
};
