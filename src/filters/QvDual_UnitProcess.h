#pragma once

#include "QvTarvex_FilterMode_Base.h"

// One of the two 2x-oversampled filter units of the dual mode. For now the block passes through the
// unit's oversampler untouched, so the unit already has its real latency.
class QvDual_UnitProcess : public QvTarvex_FilterMode_Base
{
public:
    QvDual_UnitProcess (int factorLog2, int unitIndex);

    void initialise() override;
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() noexcept override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context, const juce::AudioBuffer<float>& modSource,
                  float ppqPosition, bool isPlaying, int numSamples) noexcept override;
    void parameterChanged (const juce::String&, float) override {}
    int getLatencySamples() noexcept override { return getOversamplingLatency(); }
    void renderModulation (const juce::AudioBuffer<float>&, int) noexcept override {}

private:
    const int unitIndex;
};
