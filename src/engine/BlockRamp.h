#pragma once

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
