#pragma once

#include "FxToneControl.h"
#include "qvFx_FxUnitBase.h"

// Effect type 15: the shared sine drive (drive 1..30, ramped per block), then the slot's tone pair
// (high-pass 30..3000 Hz, low-pass 60..16000 Hz), then the level (square root of the knob).
class qvFxLib_Overdrive : public qvFx_FxUnitBase
{
public:
    qvFxLib_Overdrive();

    void reset() noexcept override { tone.reset(); }
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context, FxSlotResources& slot) noexcept override;
    void setParameter (int localIndex, float value) noexcept override;

    float getDriveTarget() const noexcept { return drive.getTargetValue(); }

private:
    double sampleRate = 44100.0;
    juce::uint32 maximumBlockSize = 512, numChannels = 2;
    juce::SmoothedValue<float> drive { 1.0f };
    FxToneControl tone { 0.0f, 1.0f };
    float level = 1.0f;
};
