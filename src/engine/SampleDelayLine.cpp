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
