#pragma once

#include "QvTarvex_FilterMode_Base.h"

// Filter mode 4, the three formant voices. It runs at the host rate and reports no latency. For now the
// block passes through unchanged.
class QvTarvex_FilterModeEngine_Vowel : public QvTarvex_FilterMode_Base
{
public:
    QvTarvex_FilterModeEngine_Vowel();

    void initialise() override {}
    void prepare (const juce::dsp::ProcessSpec& spec) override { processSpec = spec; }
    void parameterChanged (const juce::String&, float) override {}
    void setModulationBuffers (float* const* channels, int numSamples, int numChannels) override;
    void renderModulation (const juce::AudioBuffer<float>&, int) noexcept override {}
};
