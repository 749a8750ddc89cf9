#pragma once

#include "CrossoverSection.h"
#include "shared_dsp/BlockRamp.h"

// The three-band split of the crossover mode, on the block's first two channels at most (a mono block
// uses one): low = AP2 (LP1 (x)), mid = LP2 (HP1 (x)), high = HP2 (HP1 (x)), where LPk, HPk and APk are
// the low-pass, high-pass and allpass of the section at split point k. The three bands add up to
// AP2 (AP1 (x)): with every band left alone the mode changes only the phase. The compensating section
// runs on the upper split point, as the one that splits the mid from the high band; only its allpass
// is heard, so only the allpass runs. Both channels go through one loop. Audio thread only.
class CrossoverSplitter
{
public:
    void prepare (double sampleRate) noexcept;
    void reset() noexcept;

    // Splits numSamples samples of the first min (2, channels) channels of input into the three band
    // blocks (each with at least as many channels); f1 and f2 are the split points in Hz.
    void split (const juce::dsp::AudioBlock<const float>& input, const juce::dsp::AudioBlock<float>& low,
                const juce::dsp::AudioBlock<float>& mid, const juce::dsp::AudioBlock<float>& high,
                float f1, float f2, int numSamples) noexcept;

    const CrossoverSection& getSection (int index) const noexcept
    {
        return index == 0 ? sectionLow : index == 1 ? sectionMidHigh : sectionCompensate;
    }

private:
    template <size_t numChannels>
    void splitChannels (const juce::dsp::AudioBlock<const float>& input, const juce::dsp::AudioBlock<float>& low,
                        const juce::dsp::AudioBlock<float>& mid, const juce::dsp::AudioBlock<float>& high,
                        int numSamples) noexcept;

    CrossoverSection sectionLow, sectionMidHigh, sectionCompensate;
    BlockRampClock rampClock;   // the sections' frequency ramps count blocks
};
