#pragma once

#include "qvFx_FxUnitBase.h"

// What the compressor and the gate share around their own gain laws: the rate and block size of the
// last prepare, a work block of per-sample rows (the detector first) as long as the longest block, and
// the attack (knob 2) and release (knob 3) values from which each derives its times in updateTimes.
class FxDynamicsBase : public qvFx_FxUnitBase
{
public:
    // Takes the rate and block size, sizes the work block, derives the times and resets.
    void prepare (const juce::dsp::ProcessSpec& spec) override;

protected:
    FxDynamicsBase (int workRows, float initialAttack, float initialRelease);

    // The unit's attack and release times at sampleRate, from attackValue and releaseValue.
    virtual void updateTimes() noexcept = 0;

    // Stores knob 2 as the attack or knob 3 as the release and derives the times again; false for any
    // other control.
    bool setTimeParameter (int localIndex, float value) noexcept;

    // The block's channels and the work block's detector row, over the samples both hold (n); n is 0
    // when there is nothing to process.
    struct DetectorBlock
    {
        int n = 0;
        bool stereo = false;
        float* left = nullptr;
        float* right = nullptr;
        float* detector = nullptr;
    };

    DetectorBlock startDetector (const juce::dsp::ProcessContextReplacing<float>& context) noexcept;

    double sampleRate = 1000.0;
    juce::uint32 maximumBlockSize = 10, numChannels = 2;
    juce::AudioBuffer<float> workBlock;
    float attackValue, releaseValue;

private:
    const int workRows;
};
