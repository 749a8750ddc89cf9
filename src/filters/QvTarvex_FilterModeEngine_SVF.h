#pragma once

#include "QvTarvex_FilterMode_Base.h"
#include "SvfCoreType1.h"
#include "SvfCoreType2.h"

// Filter mode 0: a stereo state-variable filter at twice the host rate that morphs from low-pass
// through band-pass to high-pass, with a cutoff offset of the left channel against the right, a sine
// drive before ("Pre") or after ("Post") the filter, and two cores ("svf_ftype") of which only the
// selected one runs.
//
// Per block: the block is halved, up-sampled, driven, filtered, driven, down-sampled and doubled, so
// the passband leaves at the drive's small-signal gain. Drive, resonance, mode and offset take their
// modulation once per block (the first sample of their target channel) and glide through linear ramps
// that advance one step per host block; only the cutoff follows its modulation per sample.
class QvTarvex_FilterModeEngine_SVF : public QvTarvex_FilterMode_Base
{
public:
    enum Target { modeTarget, driveTarget, cutoffTarget, resonanceTarget, offsetTarget, numTargets };

    QvTarvex_FilterModeEngine_SVF();

    void initialise() override;
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() noexcept override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context, const juce::AudioBuffer<float>& modSource,
                  float ppqPosition, bool isPlaying, int numSamples) noexcept override;
    void setParameter (int localIndex, float value) noexcept override;
    void setModulationBuffers (float* const* channels, int numSamples, int numChannels) override;
    int getLatencySamples() noexcept override { return getOversamplingLatency(); }
    void renderModulation (const juce::AudioBuffer<float>& modSource, int numSamples) noexcept override;

private:
    void setRampLengths (int steps, int modeSteps) noexcept;

    std::atomic<int> filterType { 0 };
    std::atomic<bool> filterTypeChanged { false };
    std::unique_ptr<SvfCoreType1> core1;
    std::unique_ptr<SvfCoreType2> core2;
    std::atomic<bool> drivePost { false };
    std::atomic<float> drive { 0.0f };
    std::atomic<float> resonance { 0.0f };
    std::atomic<float> mode { 0.0f };
    std::atomic<float> offset { 0.5f };
    std::atomic<float> offsetRange { 1.0f };
    std::atomic<float> cutoff { 1.0f };
    std::atomic<float> cutoffSmoothingTime { 0.015f };
    juce::SmoothedValue<float> driveSmoother, resonanceSmoother, modeSmoother, offsetSmoother;
    std::array<ModTargetDepth, numTargets> depths;
};
