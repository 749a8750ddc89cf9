/*
 * Runs the three-band crossover mode. The splitter copies the host block into low, mid and high
 * work buffers at two crossover frequencies, and each band's processor works on its copy unless
 * bypassed. The three bands are then summed back into the host block, each through a mute gain
 * that ramps. setParameter stores values in atomics, and process reads them at the start of each
 * block. initialise builds the ID list and buffers for two channels and 512 samples; prepare
 * resizes them to the host spec.
 */
#include "QvTarvex_FilterModeEngine_Xover.h"
#include "shared_dsp/ValueCurves.h"

namespace
{
enum Parameter { lowMidParam, midHighParam, firstBandParam };

// Each band has its processor's 15 IDs at 0..14, then mute at 15 and bypass at 16, making 17 per
// band.
constexpr int bandParams = 15;
constexpr int muteParam = bandParams;
constexpr int bypassParam = bandParams + 1;
constexpr int paramsPerBand = bandParams + 2;
} // namespace

QvTarvex_FilterModeEngine_Xover::QvTarvex_FilterModeEngine_Xover()
{
    initialise();
}

void QvTarvex_FilterModeEngine_Xover::initialise()
{
    parameterIds.clearQuick();
    parameterIds.addArray ({ "xover_xfreq_lowmid", "xover_xfreq_midhigh" });

    for (int b = 0; b < numBands; ++b)
    {
        bands[b] = std::make_unique<QvXover_BandProcess> (b);
        const auto& ids = bands[b]->getParameterIds();
        parameterIds.addArray (ids);

        // The mute and bypass IDs reuse the text of the band's first ID before its last
        // underscore. They are appended after its 15 IDs to match muteParam and bypassParam.
        const auto prefix = ids[0].upToLastOccurrenceOf ("_", false, false);
        parameterIds.add (prefix + "_mute");
        parameterIds.add (prefix + "_byp");
    }

    // The default is floor (44100 × 0.0008) = 35 steps, which prepare recomputes for the real
    // rate.
    setMuteRamps ((int) std::floor (44100.0 * 0.0008));
    allocateBuffers (2, 512);
}

void QvTarvex_FilterModeEngine_Xover::setMuteRamps (int steps) noexcept
{
    for (int b = 0; b < numBands; ++b)
    {
        // A mute value of 1 gives a gain of 0, and the ramp starts already at that gain.
        restartRamp (muteGains[b], steps, 1.0f - muteValues[(size_t) b].load());
    }
}

void QvTarvex_FilterModeEngine_Xover::allocateBuffers (int numChannels, int maxBlockSize)
{
    for (auto& buffer : bandBuffers)
        buffer.setSize (numChannels, maxBlockSize);

    dryBuffer.setSize (numChannels, maxBlockSize);
}

void QvTarvex_FilterModeEngine_Xover::prepare (const juce::dsp::ProcessSpec& spec)
{
    processSpec = spec;

    for (auto& band : bands)
        band->prepare (spec);

    splitter.prepare (spec.sampleRate);
    // Buffers get at least two channels even for a mono spec.
    allocateBuffers (juce::jmax (2, (int) spec.numChannels), (int) spec.maximumBlockSize);
    setMuteRamps ((int) std::floor (spec.sampleRate * (double) 0.0008f));
    reset();
}

void QvTarvex_FilterModeEngine_Xover::reset() noexcept
{
    for (auto& band : bands)
        band->reset();

    splitter.reset();

    for (auto& buffer : bandBuffers)
        buffer.clear();
}

void QvTarvex_FilterModeEngine_Xover::setParameter (int localIndex, float value) noexcept
{
    if (localIndex == lowMidParam)
    {
        lowMidFrequency.store (curveLogRange (value, 50.0f, 1300.0f));
    }
    else if (localIndex == midHighParam)
    {
        midHighFrequency.store (curveLogRange (value, 1400.0f, 14000.0f));
    }
    else if (localIndex >= firstBandParam && localIndex < firstBandParam + numBands * paramsPerBand)
    {
        // For example, localIndex 20 gives 18 / 17 = band 1 and 18 % 17 = index 1, the band's
        // second parameter.
        const auto band = (localIndex - firstBandParam) / paramsPerBand;
        const auto index = (localIndex - firstBandParam) % paramsPerBand;

        // Mute is kept as a raw value and becomes the gain target 1 − value, so values between 0
        // and 1 give partial gain.
        if (index == muteParam)
            muteValues[(size_t) band].store (value);
        else if (index == bypassParam)
            bandBypass[(size_t) band].store (value > 0.0f);
        else
            bands[band]->setParameter (index, value);
    }
}

void QvTarvex_FilterModeEngine_Xover::setModulationBuffers (float* const* channels, int numSamples, int numChannels)
{
    modTargetBlock = juce::dsp::AudioBlock<float> (channels, (size_t) numChannels, (size_t) numSamples);
}

void QvTarvex_FilterModeEngine_Xover::process (const juce::dsp::ProcessContextReplacing<float>& context,
                                              const juce::AudioBuffer<float>& modSource, float, bool,
                                              int numSamples) noexcept
{
    const auto& hostBlock = context.getOutputBlock();
    const auto channels = juce::jmin ((size_t) 2, hostBlock.getNumChannels());
    // The dry buffer's length bounds the work blocks, since all buffers share one size.
    const auto n = juce::jmin (numSamples, (int) hostBlock.getNumSamples(), dryBuffer.getNumSamples());

    if (channels == 0 || n <= 0)
        return;

    auto block = hostBlock.getSubsetChannelBlock (0, channels).getSubBlock (0, (size_t) n);
    const auto rampSteps = rampClock.stepsFor (n);
    const auto subBlock = [channels, n] (juce::AudioBuffer<float>& buffer) { return workBlock (buffer, channels, n); };

    juce::dsp::AudioBlock<float> bandBlocks[numBands] = { subBlock (bandBuffers[0]), subBlock (bandBuffers[1]),
                                                          subBlock (bandBuffers[2]) };
    // The band copies are taken before block is overwritten by the sum below.
    splitter.split (block, bandBlocks[0], bandBlocks[1], bandBlocks[2], lowMidFrequency.load(),
                    midHighFrequency.load(), n);

    const auto dry = subBlock (dryBuffer);
    BlockRampSpan gains[numBands];

    for (int b = 0; b < numBands; ++b)
    {
        // A bypassed band keeps its split signal unprocessed, and its mute gain still applies.
        if (! bandBypass[(size_t) b].load())
            bands[b]->processBand (bandBlocks[b], modSource, dry, n);

        // The mute fades move sample by sample within each block.
        muteGains[b].setTargetValue (1.0f - muteValues[(size_t) b].load());
        gains[b] = nextBlockSpan (muteGains[b], rampSteps);
    }

    for (size_t ch = 0; ch < channels; ++ch)
    {
        auto* out = block.getChannelPointer (ch);
        const auto* low = bandBlocks[0].getChannelPointer (ch);
        const auto* mid = bandBlocks[1].getChannelPointer (ch);
        const auto* high = bandBlocks[2].getChannelPointer (ch);

        // When all three gains hold steady across the block, their end values serve for every
        // sample.
        if (gains[0].isFlat() && gains[1].isFlat() && gains[2].isFlat())
        {
            const auto g0 = gains[0].end, g1 = gains[1].end, g2 = gains[2].end;

            for (int i = 0; i < n; ++i)
                out[i] = g0 * low[i] + g1 * mid[i] + g2 * high[i];
        }
        else
        {
            // Otherwise each gain moves sample by sample from its start to its end value across
            // the n samples.
            for (int i = 0; i < n; ++i)
                out[i] = gains[0].at (i, n) * low[i] + gains[1].at (i, n) * mid[i] + gains[2].at (i, n) * high[i];
        }
    }
}
