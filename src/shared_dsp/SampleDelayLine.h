#pragma once

#include <juce_dsp/juce_dsp.h>

// An integer delay of up to two channels: y[i] = x[i - delaySamples] for 1 <= delaySamples <= capacity,
// with zeros before anything was written. The main engine delays its dry and bypass paths with it; the
// delay effects use it too. prepare allocates; process allocates nothing.
class SampleDelayLine
{
public:
    static constexpr int maxChannels = 2;

    // (Re)allocates and clears the storage; the previous content is lost.
    void prepare (int capacity, int numChannels, int delaySamples);

    // Delays numSamples samples of every channel of the context's block (at most two) in place. With a
    // delay of 0 or less the storage is cleared and the audio passes unchanged.
    void process (const juce::dsp::ProcessContextReplacing<float>& context, int numSamples) noexcept;

    // As process, for a delay that changes from fromDelay to delaySamples in this block: both taps are
    // read and crossed over the block, so the output never jumps between two points of the past. scratch
    // holds at least the block's channels and samples.
    void processChanging (const juce::dsp::ProcessContextReplacing<float>& context, int numSamples, int fromDelay,
                          juce::AudioBuffer<float>& scratch) noexcept;

    void clear() noexcept;
    int getCapacity() const noexcept { return capacity; }

    // Set by the owner between blocks; values above the capacity act as the capacity.
    int delaySamples = 0;

private:
    juce::AudioBuffer<float> storage;   // capacity + 1 samples per channel; the last one is never used
    int capacity = 0;
    int writePos[maxChannels] {};
    bool isClear = true;
};
