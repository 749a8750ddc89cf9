#pragma once

// Times several pieces of work side by side in one benchmark: each iteration runs one batch of every
// piece in turn and times it, so that whatever the machine does meanwhile (other builds, clock changes)
// reaches all of them alike. The figures are medians over the batches, in nanoseconds per stereo frame,
// and the ratios between them come from the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

class PairedTiming
{
public:
    // work processes one block; frames is the block's length.
    void add (std::string name, int frames, std::function<void()> work)
    {
        pieces.push_back ({ std::move (name), frames, std::move (work), {} });
    }

    void run (benchmark::State& state, int blocksPerBatch)
    {
        for (auto& p : pieces)   // warm-up: caches, the ramps after prepare
            for (int b = 0; b < blocksPerBatch; ++b)
                p.work();

        for (auto _ : state)
        {
            for (auto& p : pieces)
            {
                const auto start = std::chrono::steady_clock::now();

                for (int b = 0; b < blocksPerBatch; ++b)
                    p.work();

                const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
                p.nsPerFrame.push_back (took.count() / ((double) blocksPerBatch * p.frames));
            }
        }

        for (auto& p : pieces)
            state.counters[p.name] = median (p.nsPerFrame);
    }

    // Writes counters[name] = median (numerator) / median (denominator).
    void addRatio (benchmark::State& state, const std::string& name, const std::string& numerator,
                   const std::string& denominator) const
    {
        const auto* a = find (numerator);
        const auto* b = find (denominator);

        if (a != nullptr && b != nullptr && median (b->nsPerFrame) > 0.0)
            state.counters[name] = median (a->nsPerFrame) / median (b->nsPerFrame);
    }

private:
    struct Piece
    {
        std::string name;
        int frames;
        std::function<void()> work;
        std::vector<double> nsPerFrame;
    };

    const Piece* find (const std::string& name) const
    {
        for (auto& p : pieces)
            if (p.name == name)
                return &p;

        return nullptr;
    }

    static double median (std::vector<double> v)
    {
        if (v.empty())
            return 0.0;

        std::sort (v.begin(), v.end());
        return v[v.size() / 2];
    }

    std::vector<Piece> pieces;
};
