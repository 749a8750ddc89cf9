#pragma once

#include "QvTarvex_FilterMode_Base.h"

// Filter mode 0, the 2x-oversampled state-variable filter. For now the block passes through the
// oversampler untouched, so the mode already has its real latency and modulation targets.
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
    void parameterChanged (const juce::String& id, float value) override;
    void setModulationBuffers (float* const* channels, int numSamples, int numChannels) override;
    int getLatencySamples() noexcept override { return getOversamplingLatency(); }
    void renderModulation (const juce::AudioBuffer<float>& modSource, int numSamples) noexcept override;

private:
    std::array<ModTargetDepth, numTargets> depths;
};
