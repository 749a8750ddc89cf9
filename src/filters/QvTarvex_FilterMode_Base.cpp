#include "QvTarvex_FilterMode_Base.h"

QvTarvex_FilterMode_Base::~QvTarvex_FilterMode_Base()
{
    depthMap.clear();
    oversampling.reset();
}

void QvTarvex_FilterMode_Base::setupOversampling (int numChannels, int factorLog2, bool isMaxQuality, int maxBlockSize)
{
    auto fresh = std::make_unique<juce::dsp::Oversampling<float>> (
        (size_t) juce::jmax (1, numChannels), (size_t) juce::jmax (0, factorLog2),
        juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, isMaxQuality, false);
    fresh->initProcessing ((size_t) juce::jmax (1, maxBlockSize));
    oversampling = std::move (fresh);
}

int QvTarvex_FilterMode_Base::getOversamplingLatency() const noexcept
{
    return oversampling != nullptr ? (int) oversampling->getLatencyInSamples() : 0;
}

void QvTarvex_FilterMode_Base::addDepthIds (const juce::String& prefix, int target)
{
    depthMap[prefix + "_mod1"] = { target, 0 };
    depthMap[prefix + "_mod2"] = { target, 1 };
}

void QvTarvex_FilterMode_Base::setModDepth (const juce::String& id, float value)
{
    const auto found = depthMap.find (id);

    if (found == depthMap.end() || found->second.target < 0 || found->second.target >= numTargetDepths)
        return;

    targetDepths[found->second.target].setFromParameter (found->second.slot, value);
}

void QvTarvex_FilterMode_Base::renderTargets (const juce::dsp::AudioBlock<float>& targets,
                                              const juce::AudioBuffer<float>& modSource, int numSamples) const noexcept
{
    const auto channels = juce::jmin (numTargetDepths, (int) targets.getNumChannels());
    numSamples = juce::jmin (numSamples, (int) targets.getNumSamples(), modSource.getNumSamples());

    for (int t = 0; t < channels; ++t)
    {
        auto* dest = targets.getChannelPointer ((size_t) t);
        const auto depth = targetDepths[t].load();

        if (depth.active && modSource.getNumChannels() >= 2)
            mixModulation (modSource.getReadPointer (0), modSource.getReadPointer (1), dest,
                           depth.depth1, depth.depth2, numSamples);
        else
            juce::FloatVectorOperations::clear (dest, numSamples);
    }
}
