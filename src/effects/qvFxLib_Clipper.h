#pragma once

#include "FxToneControl.h"
#include "qvFx_FxUnitBase.h"

// Effect type 17: a fixed folding waveshaper built from fast rational approximations (exp, and a sine
// that is deliberately not range-reduced, so it departs from a sine beyond +-pi and that departure
// shapes the fold) and an arctangent, hard-limited to +-1. The "Clip" knob scales the input into it
// (0.1..0.99); the slot's tone pair and the level (-40..0 dB) follow, and the wet output fades in over
// floor (0.005 fs) blocks after every prepare.
class qvFxLib_Clipper : public qvFx_FxUnitBase
{
public:
    qvFxLib_Clipper();

    void reset() noexcept override { tone.reset(); }
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context, FxSlotResources& slot) noexcept override;
    void setParameter (int localIndex, float value) noexcept override;

    // The curve for one sample at the input scale h.
    static float clipCurve (float x, float h) noexcept;

    float getClipTarget() const noexcept { return clip.getTargetValue(); }
    float getLevel() const noexcept { return level; }

private:
    double sampleRate = 44100.0;
    juce::uint32 maximumBlockSize = 512, numChannels = 2;
    juce::SmoothedValue<float> clip { 0.1f };
    FxToneControl tone { 0.0f, 0.0f };
    juce::SmoothedValue<float> fadeIn { 0.0f };
    float level = 1.0f;
};
