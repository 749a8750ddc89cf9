#include "QvTarvex_FilterModeEngine_Dual.h"

QvTarvex_FilterModeEngine_Dual::QvTarvex_FilterModeEngine_Dual()
{
    initialise();
}

void QvTarvex_FilterModeEngine_Dual::initialise()
{
    for (int i = 0; i < 2; ++i)
        units[i] = std::make_unique<QvDual_UnitProcess> (oversamplingFactorLog2, i);
}

void QvTarvex_FilterModeEngine_Dual::prepare (const juce::dsp::ProcessSpec& spec)
{
    processSpec = spec;

    for (auto& unit : units)
        unit->prepare (spec);
}

void QvTarvex_FilterModeEngine_Dual::reset() noexcept
{
    for (auto& unit : units)
        unit->reset();
}

void QvTarvex_FilterModeEngine_Dual::parameterChanged (const juce::String& id, float value)
{
    if (id == "dual_route")
        route.store ((int) value, std::memory_order_relaxed);
    else if (id == "dual_f1_onoff")
        unitOn[0].store (value > 0.0f, std::memory_order_relaxed);
    else if (id == "dual_f2_onoff")
        unitOn[1].store (value > 0.0f, std::memory_order_relaxed);
}

void QvTarvex_FilterModeEngine_Dual::setModulationBuffers (float* const* channels, int numSamples, int numChannels)
{
    modTargetBlock = juce::dsp::AudioBlock<float> (channels, (size_t) numChannels, (size_t) numSamples);
}

int QvTarvex_FilterModeEngine_Dual::getLatencySamples() noexcept
{
    const auto unitLatency = units[0]->getLatencySamples();
    const auto on1 = unitOn[0].load (std::memory_order_relaxed);
    const auto on2 = unitOn[1].load (std::memory_order_relaxed);

    if (route.load (std::memory_order_relaxed) == 0)
        return unitLatency * ((on1 ? 1 : 0) + (on2 ? 1 : 0));

    return on1 || on2 ? unitLatency : 0;
}

void QvTarvex_FilterModeEngine_Dual::process (const juce::dsp::ProcessContextReplacing<float>& context,
                                              const juce::AudioBuffer<float>& modSource,
                                              float ppqPosition, bool isPlaying, int numSamples) noexcept
{
    const bool on[2] = { unitOn[0].load (std::memory_order_relaxed), unitOn[1].load (std::memory_order_relaxed) };

    if (route.load (std::memory_order_relaxed) == 0)
    {
        for (int i = 0; i < 2; ++i)
            if (on[i])
                units[i]->process (context, modSource, ppqPosition, isPlaying, numSamples);
    }
    else if (on[0] || on[1])
    {
        units[on[0] ? 0 : 1]->process (context, modSource, ppqPosition, isPlaying, numSamples);
    }
}
