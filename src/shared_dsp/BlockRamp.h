#pragma once

#include <juce_dsp/juce_dsp.h>

// Ramps counted in blocks (the engine's bypass, dry/wet and state-load fade; pan, equaliser and
// modulation smoothing; the filter modes' knobs) take one step per processed block, so their length is a
// number of blocks. A host that sends long blocks (an offline bounce in blocks of 4096) would stretch
// them many times over. So a block longer than 512 samples takes as many steps as blocks of 512 would
// take in its time, the remainder carried to the next block: no ramp lasts longer than its count of
// 512-sample blocks, and nothing changes for blocks of 512 samples or fewer.
class BlockRampClock
{
public:
    static constexpr int referenceBlockSize = 512;

    // The steps every block-counted ramp takes in a block of this length. Audio thread.
    int stepsFor (int numSamples) noexcept
    {
        if (numSamples <= referenceBlockSize)
        {
            carriedSamples = 0;
            return 1;
        }

        carriedSamples += numSamples;
        const auto steps = carriedSamples / referenceBlockSize;
        carriedSamples -= steps * referenceBlockSize;
        return steps;
    }

    void reset() noexcept { carriedSamples = 0; }

private:
    int carriedSamples = 0;
};

// Moves a block-counted ramp (a framework smoothed value) on by a block's steps and returns the value
// the block uses.
template <typename Smoothed>
auto nextBlockValue (Smoothed& ramp, int steps) noexcept
{
    if (steps > 1)
        ramp.skip (steps - 1);

    return ramp.getNextValue();
}

// What a block-counted ramp does across one block, heard per sample: it moves in equal steps from the
// value the previous block reached (start) to the value this block's steps reach (end), which its last
// sample takes exactly. The ramp keeps its count of steps, its end values and their timing to the
// blocks; only the jump at each block boundary is spread over the block, so a gain, pan or fade that
// moves never steps (a zipper at block rate, or a click for a short ramp). A block beyond 512 samples
// that takes several steps moves at one step per its share of the block (512 samples for a block of
// 4096), so a ramp that ends within it reaches its end as early as blocks of 512 would, and holds it.
struct BlockRampSpan
{
    float start = 1.0f, end = 1.0f;
    float reach = 1.0f;   // the share of the block over which it moves; after it, it holds end

    bool isFlat() const noexcept { return start == end; }

    // The samples of a block of n over which it moves, at least one.
    int movingSamples (int n) const noexcept
    {
        return reach >= 1.0f ? n : juce::jlimit (1, juce::jmax (1, n), (int) std::ceil (reach * (float) n));
    }

    // The value at sample i of a block of n samples.
    forcedinline float at (int i, int n) const noexcept
    {
        if (isFlat())
            return end;

        const auto m = movingSamples (n);
        return i >= m - 1 ? end : start + (end - start) / (float) m * (float) (i + 1);
    }

    // How far it has moved at sample i of a block of n samples, 0 (start) to 1 (end).
    forcedinline float progress (int i, int n) const noexcept
    {
        if (isFlat())
            return 1.0f;

        const auto m = movingSamples (n);
        return i >= m - 1 ? 1.0f : (float) (i + 1) / (float) m;
    }

    // The same span seen through a mapping of its values (1 - x for a crossfade's other side).
    template <typename Fn>
    BlockRampSpan mapped (Fn&& fn) const noexcept { return { fn (start), fn (end), reach }; }

    // Writes the n values of the span.
    void fill (float* dest, int n) const noexcept
    {
        if (n <= 0)
            return;

        if (isFlat())
        {
            juce::FloatVectorOperations::fill (dest, end, n);
            return;
        }

        const auto m = juce::jmin (movingSamples (n), n);
        const auto step = (end - start) / (float) m;

        for (int i = 0; i < m - 1; ++i)
            dest[i] = start + step * (float) (i + 1);

        juce::FloatVectorOperations::fill (dest + m - 1, end, n - m + 1);
    }

    // Multiplies n samples of data by the span, sample by sample (by a constant where it is flat).
    void multiply (float* data, int n) const noexcept
    {
        if (n <= 0)
            return;

        if (isFlat())
        {
            juce::FloatVectorOperations::multiply (data, end, n);
            return;
        }

        const auto m = juce::jmin (movingSamples (n), n);
        const auto step = (end - start) / (float) m;

        for (int i = 0; i < m - 1; ++i)
            data[i] *= start + step * (float) (i + 1);

        juce::FloatVectorOperations::multiply (data + m - 1, end, n - m + 1);
    }

    // data += source x the span, sample by sample.
    void addProduct (float* data, const float* source, int n) const noexcept
    {
        if (n <= 0)
            return;

        if (isFlat())
        {
            juce::FloatVectorOperations::addWithMultiply (data, source, end, n);
            return;
        }

        const auto m = juce::jmin (movingSamples (n), n);
        const auto step = (end - start) / (float) m;

        for (int i = 0; i < m - 1; ++i)
            data[i] += source[i] * (start + step * (float) (i + 1));

        juce::FloatVectorOperations::addWithMultiply (data + m - 1, source + m - 1, end, n - m + 1);
    }

    // Every channel of a block, over all its samples.
    void multiply (const juce::dsp::AudioBlock<float>& block) const noexcept
    {
        for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
            multiply (block.getChannelPointer (ch), (int) block.getNumSamples());
    }
};

// Moves a block-counted ramp on by a block's steps and returns its span across the block.
template <typename Smoothed>
BlockRampSpan nextBlockSpan (Smoothed& ramp, int steps) noexcept
{
    const auto start = (float) ramp.getCurrentValue();

    if (steps <= 1)
        return { start, (float) ramp.getNextValue(), 1.0f };

    // The steps it really takes: fewer where it arrives within the block.
    int taken = 0;

    while (taken < steps && ramp.isSmoothing())
    {
        ramp.getNextValue();
        ++taken;
    }

    return { start, (float) ramp.getCurrentValue(), taken > 0 ? (float) taken / (float) steps : 1.0f };
}
