#pragma once

#include "QvDual_UnitProcess.h"

// Filter mode 3: two ladder-filter units F1 and F2, in series (0: F1 then F2) or in parallel (1: both
// on the same input, mixed with the equal-power balance sqrt (1 - m) : sqrt (m)). A unit that is off
// is skipped and held reset, so it starts again from silence and a low cutoff; every routing message
// resets both units.
//
// Gain staging: the block is halved, in series further scaled by 0.25 around the units (and by 4 after
// them), and leaves multiplied by 2.3. Latency follows the routing and the switches: in series each unit
// that is on adds its oversampler's latency; in parallel the mode has one unit's latency while any unit
// is on. The engine owns no modulation targets: each unit renders its own.
class QvTarvex_FilterModeEngine_Dual : public QvTarvex_FilterMode_Base
{
public:
    QvTarvex_FilterModeEngine_Dual();

    void initialise() override;
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() noexcept override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context, const juce::AudioBuffer<float>& modSource,
                  float ppqPosition, bool isPlaying, int numSamples) noexcept override;
    void setParameter (int localIndex, float value) noexcept override;
    void setModulationBuffers (float* const* channels, int numSamples, int numChannels) override;
    int getLatencySamples() noexcept override;
    WetPath getWetPath() noexcept override;
    void renderModulation (const juce::AudioBuffer<float>&, int) noexcept override {}

private:
    std::unique_ptr<QvDual_UnitProcess> units[2];
    std::atomic<bool> unitOn[2] { { true }, { true } };
    std::atomic<int> route { 0 };
    std::atomic<float> mixBalance { 0.5f };
    std::atomic<bool> routeChanged { false };
    juce::AudioBuffer<float> unit1Buffer, unit2Buffer;
    int paramsPerUnit = 0;
    juce::dsp::LookupTableTransform<float> balanceTable;
};
