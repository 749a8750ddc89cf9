#pragma once

#include "LadderCore.h"
#include "QvTarvex_FilterMode_Base.h"
#include "UnitPanLevel.h"

// One of the two filter units of the dual mode (F1, F2): a 2x-oversampled stereo ladder filter followed
// by pan and level. The unit renders its own four modulation targets (cutoff, offset, pan, level) into
// its own buffer, always with linear depths. The cutoff follows its modulation per sample; the offset
// takes it once per block; the pan moves once per block toward the mean of the block's first and last
// modulation values, smoothed per sample; the level follows it per sample through a 20 Hz low-pass.
//
// The level (the units' law of UnitPanLevel) and the unmodulated pan ramp over floor (rate x 0.0006)
// blocks, moving sample by sample within each (BlockRamp.h). The offset shifts
// the right channel's cutoff by up to the mode's offset range in octaves; the pan is an equal-power
// square-root law.
class QvDual_UnitProcess : public QvTarvex_FilterMode_Base
{
public:
    enum Target { cutoffTarget, offsetTarget, panTarget, levelTarget, numTargets };

    QvDual_UnitProcess (int factorLog2, int unitIndex);

    void initialise() override;
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() noexcept override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context, const juce::AudioBuffer<float>& modSource,
                  float ppqPosition, bool isPlaying, int numSamples) noexcept override;
    void setParameter (int localIndex, float value) noexcept override;
    int getLatencySamples() noexcept override { return getOversamplingLatency(); }
    void renderModulation (const juce::AudioBuffer<float>& modSource, int numSamples) noexcept override;

    // From the dual engine's "dual_offset_range": 1..3 octaves.
    void setOffsetRange (float octaves) noexcept { offsetRange.store (octaves); }

private:
    void allocateBuffers (int maxBlockSize);
    void setRampLengths (int steps) noexcept;

    std::array<ModTargetDepth, numTargets> depths;
    const int unitIndex;
    juce::AudioBuffer<float> targetBuffer;
    LadderCore ladder;
    std::atomic<float> offset { 0.5f };
    std::atomic<float> offsetRange { 1.0f };
    juce::SmoothedValue<float> offsetSmoother;
    std::atomic<float> levelGain { 0.0f };
    juce::SmoothedValue<float> levelSmoother;
    std::atomic<float> panPosition { 0.5f };
    juce::SmoothedValue<float> panSmoother { 0.5f };
    UnitPanLevel panLevel;
};
