#include "QvTarvex_FilterModeEngine_Reso.h"

QvTarvex_FilterModeEngine_Reso::QvTarvex_FilterModeEngine_Reso()
{
    useTargetDepths (depths);
    initialise();
}

void QvTarvex_FilterModeEngine_Reso::initialise()
{
    setupOversampling (2, oversamplingFactorLog2, false, 512);
    addDepthIds ("reso_reso", resonanceTarget);
    addDepthIds ("reso_sprd", spreadTarget);
    addDepthIds ("reso_lfodep", lfoDepthTarget);
    addDepthIds ("reso_envfdep", envDepthTarget);
    reset();
}

void QvTarvex_FilterModeEngine_Reso::prepare (const juce::dsp::ProcessSpec& spec)
{
    processSpec = spec;
    setupOversampling ((int) spec.numChannels, oversamplingFactorLog2, false, (int) spec.maximumBlockSize);
    reset();
}

void QvTarvex_FilterModeEngine_Reso::reset() noexcept
{
    if (oversampling != nullptr)
        oversampling->reset();
}

void QvTarvex_FilterModeEngine_Reso::process (const juce::dsp::ProcessContextReplacing<float>& context,
                                             const juce::AudioBuffer<float>& modSource,
                                             float, bool, int numSamples) noexcept
{
    renderModulation (modSource, numSamples);
    passThroughOversampling (context, numSamples);
}

void QvTarvex_FilterModeEngine_Reso::parameterChanged (const juce::String& id, float value)
{
    setModDepth (id, value);
}

void QvTarvex_FilterModeEngine_Reso::setModulationBuffers (float* const* channels, int numSamples, int numChannels)
{
    modTargetBlock = juce::dsp::AudioBlock<float> (channels, (size_t) numChannels, (size_t) numSamples);
}

void QvTarvex_FilterModeEngine_Reso::renderModulation (const juce::AudioBuffer<float>& modSource, int numSamples) noexcept
{
    renderTargets (modTargetBlock, modSource, numSamples);
}
