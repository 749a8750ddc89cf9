#pragma once

#include "QvTarvex_FilterMode_Base.h"

// Filter mode 1, the 2x-oversampled bank of three resonators. For now the block passes through the
// oversampler untouched, so the mode already has its real latency and modulation targets.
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
    void process (const juce::dsp::ProcessContextReplacing<float>& context, const juce::AudioBuffer<float>& modSource,
                  float ppqPosition, bool isPlaying, int numSamples) noexcept override;
    void parameterChanged (const juce::String& id, float value) override;
    void setModulationBuffers (float* const* channels, int numSamples, int numChannels) override;
    int getLatencySamples() noexcept override { return getOversamplingLatency(); }
    void renderModulation (const juce::AudioBuffer<float>& modSource, int numSamples) noexcept override;

private:
    std::array<ModTargetDepth, numTargets> depths;
};
