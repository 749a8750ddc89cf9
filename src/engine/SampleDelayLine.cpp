#include "SampleDelayLine.h"

void SampleDelayLine::prepare (int newCapacity, int numChannels, int newDelaySamples)
{
    capacity = juce::jmax (1, newCapacity);
    storage.setSize (juce::jlimit (1, maxChannels, numChannels), capacity + 1);
    storage.clear();

    for (auto& pos : writePos)
        pos = capacity - 1;

    delaySamples = newDelaySamples;
}

void SampleDelayLine::clear() noexcept
{
    storage.clear();
}

void SampleDelayLine::process (const juce::dsp::ProcessContextReplacing<float>& context, int numSamples) noexcept
{
    if (delaySamples <= 0)
    {
        clear();
        return;
    }

    const auto delay = juce::jmin (delaySamples, capacity);
    auto& block = context.getOutputBlock();
    const auto channels = juce::jmin ((int) block.getNumChannels(), storage.getNumChannels());
    numSamples = juce::jmin (numSamples, (int) block.getNumSamples());

    for (int ch = 0; ch < channels; ++ch)
    {
        auto* ring = storage.getWritePointer (ch);
        auto* x = block.getChannelPointer ((size_t) ch);
        auto pos = writePos[ch];

        for (int i = 0; i < numSamples; ++i)
        {
            auto r = pos - delay;

            if (r < 0)
                r += capacity;

            const auto y = ring[r];
            ring[pos] = x[i];
            x[i] = y;

            if (++pos == capacity)
                pos = 0;
        }

        writePos[ch] = pos;
    }
}
