#pragma once

#include "QvTarvex_FilterMode_Base.h"

// Filter mode 2, the three-band crossover with drive, mix, level, width and pan per band. It runs at
// the host rate and reports no latency. For now the block passes through unchanged.
class QvTarvex_FilterModeEngine_Xover : public QvTarvex_FilterMode_Base
{
public:
    QvTarvex_FilterModeEngine_Xover();

    void initialise() override {}
    void prepare (const juce::dsp::ProcessSpec& spec) override { processSpec = spec; }
    void parameterChanged (const juce::String&, float) override {}
    void setModulationBuffers (float* const* channels, int numSamples, int numChannels) override;
    void renderModulation (const juce::AudioBuffer<float>&, int) noexcept override {}
};
