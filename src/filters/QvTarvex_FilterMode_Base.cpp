/*
 * Builds the 2x oversampler, reports its latency, stores modulation depths laid out in runs and
 * fills each target channel from the two modulation sources. renderTargets reads the depth records
 * a mode registered through useTargetDepths, so a mode must register them before its first render.
 */
#include "QvTarvex_FilterMode_Base.h"

QvTarvex_FilterMode_Base::~QvTarvex_FilterMode_Base()
{
    oversampling.reset();
}

void QvTarvex_FilterMode_Base::setupOversampling (int numChannels, int factorLog2, bool isMaxQuality, int maxBlockSize)
{
    // Every mode oversamples by two.
    jassert (factorLog2 == 1);
    juce::ignoreUnused (factorLog2);

    // jmax keeps the oversampler at one channel and one sample at least, even for a zero channel
    // count or block size.
    auto fresh = std::make_unique<StereoHalfBandOversampler> (juce::jmax (1, numChannels), isMaxQuality);
    fresh->initProcessing (juce::jmax (1, maxBlockSize));
    // The member takes the new oversampler only after initProcessing has run on it.
    oversampling = std::move (fresh);
}

int QvTarvex_FilterMode_Base::getOversamplingLatency() const noexcept
{
    return oversampling != nullptr ? (int) oversampling->getLatencyInSamples() : 0;
}

void QvTarvex_FilterMode_Base::setDepthInRun (int k, int firstTarget, int numTargetsInRun, float value) noexcept
{
    // With numTargetsInRun = 3, k = 0..2 are the mod1 depths and k = 3..5 the mod2 depths: k = 4
    // gives target firstTarget + 1, slot 4 / 3 = 1.
    if (k < 0 || k >= 2 * numTargetsInRun)
        return;

    const auto target = firstTarget + k % numTargetsInRun;

    // A run reaching past the registered depth records is cut off there.
    if (target < numTargetDepths)
        targetDepths[target].setFromParameter (k / numTargetsInRun, value);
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

        // Mixing needs both sources, so with fewer than two modulation channels even an active
        // target is cleared.
        if (depth.active && modSource.getNumChannels() >= 2)
            mixModulation (modSource.getReadPointer (0), modSource.getReadPointer (1), dest,
                           depth.depth1, depth.depth2, numSamples);
        else
            juce::FloatVectorOperations::clear (dest, numSamples);
    }
}
