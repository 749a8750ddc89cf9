/*
 * Holds the rate, block size and per-sample work rows that a dynamics unit reads. prepare sizes
 * the work rows and rederives the times. startDetector hands a block's channel pointers and the
 * detector row to the unit's own loop.
 */
#include "FxDynamicsBase.h"

FxDynamicsBase::FxDynamicsBase (int rows, float initialAttack, float initialRelease)
    : attackValue (initialAttack), releaseValue (initialRelease), workRows (rows)
{
    // This sizes the work block to the default block length of 10 until prepare supplies the real
    // length.
    workBlock.setSize (workRows, (int) maximumBlockSize);
}

void FxDynamicsBase::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    maximumBlockSize = spec.maximumBlockSize;
    numChannels = spec.numChannels;
    // The jmax keeps at least one column when the spec's block size is 0.
    workBlock.setSize (workRows, (int) juce::jmax (maximumBlockSize, (juce::uint32) 1));
    // The times are derived at the new rate before reset runs.
    updateTimes();
    reset();
}

bool FxDynamicsBase::setTimeParameter (int localIndex, float value) noexcept
{
    switch (localIndex)
    {
        case param2: attackValue = value; updateTimes(); return true;
        case param3: releaseValue = value; updateTimes(); return true;
        default: return false;
    }
}

FxDynamicsBase::DetectorBlock FxDynamicsBase::startDetector (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    const auto& block = context.getOutputBlock();
    DetectorBlock d;
    // n is capped at the work block's length, so writes to the detector row stay inside it.
    d.n = juce::jmin ((int) block.getNumSamples(), workBlock.getNumSamples());
    // Only exactly two channels count as stereo; with any other count, right stays null.
    d.stereo = block.getNumChannels() == 2;

    if (d.n <= 0 || block.getNumChannels() == 0)
    {
        d.n = 0;
        return d;
    }

    d.left = block.getChannelPointer (0);
    d.right = d.stereo ? block.getChannelPointer (1) : nullptr;
    d.detector = workBlock.getWritePointer (0);
    return d;
}
