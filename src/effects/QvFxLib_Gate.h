#pragma once

#include "FxDynamicsBase.h"

// Effect type 13: a gate on the stereo pair as one, detector max (|L|, |R|). It opens with a linear rise
// over the attack time as soon as a sample reaches the threshold, stays fully open while the signal
// stays there and for a hold as long as the release time after the last such sample, then falls
// linearly to 0 over the release time; a signal returning while it closes reopens it from where it
// is. Output gain 0..+16 dB. The unit starts at +6 dB threshold, so it is silent until the knob moves.
class QvFxLib_Gate : public FxDynamicsBase
{
public:
    enum State { closed = 0, open, opening, closing };

    QvFxLib_Gate();

    void reset() noexcept override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context, FxSlotResources& slot) noexcept override;
    void setParameter (int localIndex, float value) noexcept override;

    float getThreshold() const noexcept { return threshold; }
    int getHoldLength() const noexcept { return holdLength; }
    float getAttackIncrement() const noexcept { return attackIncrement; }
    int getState() const noexcept { return state; }

private:
    void updateTimes() noexcept override;

    float threshold = 1.0f;
    float attackIncrement = 0.0f, releaseDecrement = 0.0f;
    float gateGain = 0.0f;
    int holdLength = 0, holdCounter = 0;
    int state = closed;
    float outputGain = 1.0f;
};
