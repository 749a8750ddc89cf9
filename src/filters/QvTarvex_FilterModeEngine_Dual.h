#pragma once

#include "QvDual_UnitProcess.h"

// Filter mode 3: two oversampled filter units F1 and F2, in series (0) or in parallel (1). Its latency
// follows the routing and the units' switches: in series each unit that is on adds its latency, in
// parallel the mode has one unit's latency while any unit is on. For now the units pass audio through
// with exactly that delay.
class QvTarvex_FilterModeEngine_Dual : public QvTarvex_FilterMode_Base
{
public:
    QvTarvex_FilterModeEngine_Dual();

    void initialise() override;
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() noexcept override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context, const juce::AudioBuffer<float>& modSource,
                  float ppqPosition, bool isPlaying, int numSamples) noexcept override;
    void parameterChanged (const juce::String& id, float value) override;
    void setModulationBuffers (float* const* channels, int numSamples, int numChannels) override;
    int getLatencySamples() noexcept override;
    void renderModulation (const juce::AudioBuffer<float>&, int) noexcept override {}

private:
    std::unique_ptr<QvDual_UnitProcess> units[2];
    std::atomic<int> route { 0 };
    std::atomic<bool> unitOn[2] { { true }, { true } };
};
