#pragma once

// The per-sample course of a ramp counted in blocks across one block, as a test expects it: it moves in
// equal steps from where the last block left it (from) to where this block's steps take it (to), landing
// there at the block's last sample; a block beyond 512 samples takes one step per 512 samples of its time
// (stepsPerBlock of them) and holds the end once the ramp's remaining steps (taken) are done.
namespace qvtest
{
inline double blockRampAt (double from, double to, int taken, int stepsPerBlock, int i, int n)
{
    if (taken <= 0 || from == to)
        return to;

    const auto position = std::min ((double) taken, (double) (i + 1) * stepsPerBlock / n);
    return from + (to - from) * position / taken;
}
} // namespace qvtest
