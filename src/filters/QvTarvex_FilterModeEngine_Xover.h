#pragma once

#include "CrossoverSplitter.h"
#include "QvXover_BandProcess.h"

// Filter mode 2: the block is split into a low, a mid and a high band at two crossover frequencies
// (50..1300 Hz and 1400..14000 Hz, so they cannot cross), each band runs through its band processor
// unless it is bypassed, is scaled by its mute gain and the three are added back together. The split is
// allpass-complementary: with every band bypassed and unmuted the mode changes only the phase.
//
// A mute fades over floor (rate x 0.0008) blocks and a muted band keeps being processed, so it comes
// back without a jump; a bypass takes effect at the next block and holds the band processor still. The
// solo buttons never reach the mode: the parameter operations turn a solo into mutes of the other bands.
// The split points glide over the same number of blocks, starting from 1000 Hz when the plug-in starts.
//
// The mode runs at the host rate, reports no latency and owns no modulation targets of its own: each
// band renders its own. It processes the block's first two channels at most. Parameters arrive on any
// thread and are stored; the audio thread takes them at the start of each block.
class QvTarvex_FilterModeEngine_Xover : public QvTarvex_FilterMode_Base
{
public:
    static constexpr int numBands = 3;

    QvTarvex_FilterModeEngine_Xover();

    void initialise() override;
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() noexcept override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context, const juce::AudioBuffer<float>& modSource,
                  float ppqPosition, bool isPlaying, int numSamples) noexcept override;
    void setModulationBuffers (float* const* channels, int numSamples, int numChannels) override;
    void renderModulation (const juce::AudioBuffer<float>&, int) noexcept override {}

    // localIndex: the position of the ID in getParameterIds(): the two split points, then per band its
    // processor's fifteen IDs, "_mute" and "_byp".
    void setParameter (int localIndex, float value) noexcept override;

private:
    void allocateBuffers (int numChannels, int maxBlockSize);
    void setMuteRamps (int steps) noexcept;

    std::unique_ptr<QvXover_BandProcess> bands[numBands];
    CrossoverSplitter splitter;
    std::atomic<float> lowMidFrequency { 254.0f };
    std::atomic<float> midHighFrequency { 4433.0f };
    juce::AudioBuffer<float> bandBuffers[numBands];
    juce::AudioBuffer<float> dryBuffer;
    std::array<std::atomic<float>, numBands> muteValues { { { 0.0f }, { 0.0f }, { 0.0f } } };
    juce::SmoothedValue<float> muteGains[numBands];
    std::array<std::atomic<bool>, numBands> bandBypass { { { false }, { false }, { false } } };
};
