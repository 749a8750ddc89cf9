#include "QvTarvex_FilterModeEngine_SVF.h"

QvTarvex_FilterModeEngine_SVF::QvTarvex_FilterModeEngine_SVF()
{
    useTargetDepths (depths);
    initialise();
}

void QvTarvex_FilterModeEngine_SVF::initialise()
{
    setupOversampling (2, oversamplingFactorLog2, false, 512);
    addDepthIds ("svf_mode", modeTarget);
    addDepthIds ("svf_drive", driveTarget);
    addDepthIds ("svf_cf", cutoffTarget);
    addDepthIds ("svf_reso", resonanceTarget);
    addDepthIds ("svf_offset", offsetTarget);
    reset();
}

void QvTarvex_FilterModeEngine_SVF::prepare (const juce::dsp::ProcessSpec& spec)
{
    processSpec = spec;
    setupOversampling ((int) spec.numChannels, oversamplingFactorLog2, false, (int) spec.maximumBlockSize);
    reset();
}

void QvTarvex_FilterModeEngine_SVF::reset() noexcept
{
    if (oversampling != nullptr)
        oversampling->reset();
}

void QvTarvex_FilterModeEngine_SVF::process (const juce::dsp::ProcessContextReplacing<float>& context,
                                             const juce::AudioBuffer<float>& modSource,
                                             float, bool, int numSamples) noexcept
{
    renderModulation (modSource, numSamples);
    passThroughOversampling (context, numSamples);
}

void QvTarvex_FilterModeEngine_SVF::parameterChanged (const juce::String& id, float value)
{
    setModDepth (id, value);
}

void QvTarvex_FilterModeEngine_SVF::setModulationBuffers (float* const* channels, int numSamples, int numChannels)
{
    modTargetBlock = juce::dsp::AudioBlock<float> (channels, (size_t) numChannels, (size_t) numSamples);
    modTargetBlock.clear();
}

void QvTarvex_FilterModeEngine_SVF::renderModulation (const juce::AudioBuffer<float>& modSource, int numSamples) noexcept
{
    renderTargets (modTargetBlock, modSource, numSamples);
}
