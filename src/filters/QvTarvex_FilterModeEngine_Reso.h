#pragma once

#include "EnvelopeFollower.h"
#include "QvTarvex_FilterMode_Base.h"
#include "ResoBandFilter.h"
#include "ResoLfo.h"

// Filter mode 1: three band-pass resonators BP1, BP2, BP3 in parallel at twice the host rate, their
// centres moved sample by sample by two LFOs and an envelope follower of the mode's own.
//
// Per block: the block is scaled by 0.7, up-sampled, optionally driven (sine drive), filtered by the
// three bands side by side, mixed to stereo, down-sampled and scaled by 1.85. The routing mode decides
// which source moves which band: LFO1 (0..1) always moves BP1 up; in mode 0 all three bands follow it,
// in mode 1 BP2 follows LFO2 (-1..1) and BP3 moves against LFO1, in mode 2 BP2 moves against LFO1 and
// BP3 follows LFO2. The envelope adds to all three. The band that carries LFO2 (BP1 in mode 0) stays in
// the centre of the stereo mix; spread pans the other two apart, the first of them to the left.
//
// Resonance, spread and the two depths take their modulation once per block (the mean of the block's
// first and last target values) and glide through linear ramps counted in blocks; only the centres
// follow modulation per sample. Parameters arrive on any thread and are stored; the audio thread takes
// them at the start of each block.
class QvTarvex_FilterModeEngine_Reso : public QvTarvex_FilterMode_Base
{
public:
    // Channels 0 to 2 carry the three band modulation signals, which no depth parameter drives.
    enum Target { band1Target, band2Target, band3Target, resonanceTarget, spreadTarget, lfoDepthTarget,
                  envDepthTarget, numTargets };

    QvTarvex_FilterModeEngine_Reso();

    void initialise() override;
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() noexcept override;
    void setBpm (float bpm) noexcept override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context, const juce::AudioBuffer<float>& modSource,
                  float ppqPosition, bool isPlaying, int numSamples) noexcept override;
    void setModulationBuffers (float* const* channels, int numSamples, int numChannels) override;
    int getLatencySamples() noexcept override { return getOversamplingLatency(); }
    void renderModulation (const juce::AudioBuffer<float>& modSource, int numSamples) noexcept override;

    // localIndex: the position of the ID in getParameterIds(); value in the parameter's raw range.
    void setParameter (int localIndex, float value) noexcept override;

private:
    void allocateBuffers (int maxBlockSize);
    void setRampLengths (int driveSteps, int spreadSteps, int lfoDepthSteps) noexcept;
    void applyLfoSettings() noexcept;
    void updateSpreadGains (float spread) noexcept;

    std::array<ResoBandFilter, 3> bands;
    std::atomic<int> routingMode { 0 };
    std::array<std::atomic<float>, 3> bandCutoffs { { { 0.5f }, { 0.5f }, { 0.5f } } };
    std::atomic<float> glideValue { 0.5f };
    juce::AudioBuffer<float> bandBuffers[3];
    std::atomic<bool> driveOn { false };
    std::atomic<float> driveValue { 0.0f };
    juce::SmoothedValue<float> driveSmoother;
    std::atomic<float> resoValue { 0.0f };
    juce::SmoothedValue<float> resoSmoother;
    std::atomic<float> spreadValue { 0.0f };
    juce::SmoothedValue<float> spreadSmoother;
    float spreadGainA = 0.707f, spreadGainB = 0.707f;
    std::array<ModTargetDepth, numTargets> depths;
    std::atomic<float> lfoRateValue { 0.5f };
    std::atomic<int> lfoWave { 0 };
    std::atomic<int> lfoSyncIndex { 12 };
    std::atomic<bool> lfoSync { false };
    std::atomic<float> lfoPhaseOffset { 0.0f };
    std::atomic<float> lfoDepthValue { 0.0f };
    ResoLfo lfos[2];
    juce::SmoothedValue<float> lfoDepthSmoother;
    std::atomic<float> envDepthValue { 0.0f };
    EnvelopeFollower envelopeFollower;
    juce::SmoothedValue<float> envDepthSmoother;
    juce::AudioBuffer<float> controlBuffer;   // LFO1, LFO2, envelope
    juce::dsp::LookupTableTransform<float> spreadTable;
};
