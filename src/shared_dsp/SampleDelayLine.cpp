#include "SampleDelayLine.h"
#include <algorithm>

void SampleDelayLine::prepare (int newCapacity, int numChannels, int newDelaySamples)
{
    capacity = juce::jmax (1, newCapacity);
    storage.setSize (juce::jlimit (1, maxChannels, numChannels), capacity + 1);
    storage.clear();
    isClear = true;

    for (auto& pos : writePos)
        pos = capacity - 1;

    delaySamples = newDelaySamples;
}

void SampleDelayLine::clear() noexcept
{
    storage.clear();
    isClear = true;
}

namespace
{
// Copies count samples between a ring of `size` positions, from position start on, and a plain array.
void ringToArray (const float* ring, int size, int start, float* dest, int count) noexcept
{
    const auto first = juce::jmin (count, size - start);
    std::copy (ring + start, ring + start + first, dest);
    std::copy (ring, ring + (count - first), dest + first);
}

void arrayToRing (float* ring, int size, int start, const float* source, int count) noexcept
{
    const auto first = juce::jmin (count, size - start);
    std::copy (source, source + first, ring + start);
    std::copy (source + first, source + count, ring);
}
} // namespace

void SampleDelayLine::process (const juce::dsp::ProcessContextReplacing<float>& context, int numSamples) noexcept
{
    if (delaySamples <= 0)
    {
        // Cleared once, not in every block: the storage stays silent until the next write.
        if (! isClear)
            clear();

        return;
    }

    const auto delay = juce::jmin (delaySamples, capacity);
    auto& block = context.getOutputBlock();
    const auto channels = juce::jmin ((int) block.getNumChannels(), storage.getNumChannels());
    numSamples = juce::jmin (numSamples, (int) block.getNumSamples());

    if (channels <= 0 || numSamples <= 0)
        return;

    isClear = false;

    // In pieces no longer than the delay, each piece's output was written before the piece: it is read
    // out of the ring before the piece's input goes in (a delay of the whole capacity reads each position
    // just before overwriting it).
    constexpr int pieceLimit = 256;
    float piece[pieceLimit];

    for (int ch = 0; ch < channels; ++ch)
    {
        auto* ring = storage.getWritePointer (ch);
        auto* x = block.getChannelPointer ((size_t) ch);
        auto pos = writePos[ch];

        for (int start = 0; start < numSamples;)
        {
            const auto count = juce::jmin (numSamples - start, delay, pieceLimit);
            auto readPos = pos - delay;

            if (readPos < 0)
                readPos += capacity;

            std::copy (x + start, x + start + count, piece);
            ringToArray (ring, capacity, readPos, x + start, count);
            arrayToRing (ring, capacity, pos, piece, count);

            pos = (pos + count) % capacity;
            start += count;
        }

        writePos[ch] = pos;
    }
}

void SampleDelayLine::processChanging (const juce::dsp::ProcessContextReplacing<float>& context, int numSamples,
                                       int fromDelay, juce::AudioBuffer<float>& scratch) noexcept
{
    auto& block = context.getOutputBlock();
    const auto channels = juce::jmin ((int) block.getNumChannels(), storage.getNumChannels(), scratch.getNumChannels());
    numSamples = juce::jmin (numSamples, (int) block.getNumSamples(), scratch.getNumSamples());
    const auto toDelay = delaySamples;

    if (fromDelay == toDelay || channels <= 0 || numSamples <= 0)
    {
        process (context, numSamples);
        return;
    }

    // The old tap first, into the scratch copy (a delay of 0 is the input itself); then the line is wound
    // back and the same input written again (it lands where it did) while the new tap is read.
    for (int ch = 0; ch < channels; ++ch)
        scratch.copyFrom (ch, 0, block.getChannelPointer ((size_t) ch), numSamples);

    float* scratchChannels[maxChannels] {};

    for (int ch = 0; ch < channels; ++ch)
        scratchChannels[ch] = scratch.getWritePointer (ch);

    if (fromDelay > 0)
    {
        const int startPos[maxChannels] { writePos[0], writePos[1] };
        delaySamples = fromDelay;
        juce::dsp::AudioBlock<float> old (scratchChannels, (size_t) channels, (size_t) numSamples);
        process (juce::dsp::ProcessContextReplacing<float> (old), numSamples);

        for (int ch = 0; ch < maxChannels; ++ch)
            writePos[ch] = startPos[ch];

        delaySamples = toDelay;
    }

    process (context, numSamples);

    for (int ch = 0; ch < channels; ++ch)
    {
        auto* x = block.getChannelPointer ((size_t) ch);
        const auto* y = scratchChannels[ch];

        for (int i = 0; i < numSamples; ++i)
        {
            const auto t = (float) (i + 1) / (float) numSamples;
            x[i] = y[i] + (x[i] - y[i]) * t;
        }
    }
}
