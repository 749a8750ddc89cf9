/*
 * Holds the helpers the effect units share. A control ID is routed to the indexed setParameter.
 * The slot's dry copy is added back to the wet block in one of two ways: crossfaded, or at full
 * level. A cutoff knob is mapped onto the slot's tone pair.
 */
#include "qvFx_FxUnitBase.h"
#include "shared_dsp/ValueCurves.h"

// The order follows the Control enum, so each ID's position is its local index.
const std::array<juce::String, qvFx_FxUnitBase::numControls> qvFx_FxUnitBase::controlIds {
    "param1", "param2", "param3", "param4", "button1", "button2", "button3", "button4"
};

void qvFx_FxUnitBase::setParameter (const juce::String& id, float value) noexcept
{
    // This is a linear search over the eight IDs, and the first match wins.
    for (int i = 0; i < numControls; ++i)
        if (controlIds[(size_t) i] == id)
        {
            setParameter (i, value);
            return;
        }
}

void qvFx_FxUnitBase::mixDryWet (const juce::dsp::AudioBlock<float>& block, FxShapedRamp& wetMix,
                                 FxShapedRamp& dryMix, const juce::dsp::AudioBlock<float>& dryBlock) noexcept
{
    // Both ramps scale their blocks in place, so dryBlock also holds the faded dry signal
    // afterwards.
    wetMix.applyTo (block);
    dryMix.applyTo (dryBlock);

    // Only the overlap in samples and channels is summed: a wet block with three channels against
    // a two-channel dry copy keeps its third channel without any dry signal.
    const auto n = juce::jmin (block.getNumSamples(), dryBlock.getNumSamples());
    const auto channels = juce::jmin (block.getNumChannels(), dryBlock.getNumChannels());
    block.getSubsetChannelBlock (0, channels).getSubBlock (0, n).add (dryBlock.getSubsetChannelBlock (0, channels).getSubBlock (0, n));
}

void qvFx_FxUnitBase::addDryToWet (const juce::dsp::AudioBlock<float>& block, FxShapedRamp& gain,
                                   const juce::dsp::AudioBlock<float>& dryBlock) noexcept
{
    gain.applyTo (block);

    const auto n = juce::jmin (block.getNumSamples(), dryBlock.getNumSamples());
    const auto channels = juce::jmin (block.getNumChannels(), dryBlock.getNumChannels());
    block.getSubsetChannelBlock (0, channels).getSubBlock (0, n).add (dryBlock.getSubsetChannelBlock (0, channels).getSubBlock (0, n));
}

void qvFx_FxUnitBase::setTonePair (FxFilterPair& pair, double rate, float control, bool highPassMode, const ToneRanges& ranges) noexcept
{
    if (highPassMode)
    {
        // In high-pass mode the knob moves the high-pass corner on a log curve between the range's
        // limits, while the low-pass sits at its fixed corner.
        pair[0].setFirstOrderHighPass (rate, curveLogRange (control, ranges.highPassLow, ranges.highPassHigh));
        pair[1].setFirstOrderLowPass (rate, ranges.fixedLowPass);
    }
    else
    {
        pair[0].setFirstOrderHighPass (rate, ranges.fixedHighPass);
        pair[1].setFirstOrderLowPass (rate, curveLogRange (control, ranges.lowPassLow, ranges.lowPassHigh));
    }
}
