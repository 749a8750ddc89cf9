/*
 * Defines the note rows of the step units and converts a row into a per-sample increment. It also
 * builds the swing warp lazily: update rebuilds it only after swingFactor changes, and warp reads
 * the result.
 */
#include "QvMod_StepTables.h"

#include <algorithm>
#include <cmath>

const std::array<QvMod_StepNote, 25> stepSpeedTable { {
    { "1/32", 32.0f, 1.0f },  { "1/16T", 16.0f, 1.5f }, { "1/32D", 32.0f, 0.67f },
    { "1/16", 16.0f, 1.0f },  { "1/8T", 8.0f, 1.5f },   { "1/16D", 16.0f, 0.67f },
    { "1/8", 8.0f, 1.0f },    { "1/4T", 4.0f, 1.5f },   { "1/8D", 8.0f, 0.67f },
    { "1/4", 4.0f, 1.0f },    { "1/2T", 2.0f, 1.5f },   { "1/4D", 4.0f, 0.67f },
    { "1/2", 2.0f, 1.0f },    { "1/1T", 1.0f, 1.5f },   { "1/2D", 2.0f, 0.67f },
    { "1/1", 1.0f, 1.0f },    { "2/1T", 0.5f, 1.5f },   { "1/1D", 1.0f, 0.67f },
    { "2/1", 0.5f, 1.0f },    { "4/1T", 0.25f, 1.5f },  { "2/1D", 0.5f, 0.67f },
    { "4/1", 0.25f, 1.0f },   { "8/1", 0.125f, 1.0f },  { "16/1", 0.0625f, 1.0f },
    { "32/1", 0.03125f, 1.0f },
} };

const std::array<QvMod_StepNote, 26> stepRateTable { {
    { "Slave", 0.0f, 0.0f },
    { "1/64", 64.0f, 1.0f },  { "1/32T", 32.0f, 1.5f }, { "1/64D", 64.0f, 0.67f },
    { "1/32", 32.0f, 1.0f },  { "1/16T", 16.0f, 1.5f }, { "1/32D", 32.0f, 0.67f },
    { "1/16", 16.0f, 1.0f },  { "1/8T", 8.0f, 1.5f },   { "1/16D", 16.0f, 0.67f },
    { "1/8", 8.0f, 1.0f },    { "1/4T", 4.0f, 1.5f },   { "1/8D", 8.0f, 0.67f },
    { "1/4", 4.0f, 1.0f },    { "1/2T", 2.0f, 1.5f },   { "1/4D", 4.0f, 0.67f },
    { "1/2", 2.0f, 1.0f },    { "1/1T", 1.0f, 1.5f },   { "1/2D", 2.0f, 0.67f },
    { "1/1", 1.0f, 1.0f },    { "2/1T", 0.5f, 1.5f },   { "1/1D", 1.0f, 0.67f },
    { "2/1", 0.5f, 1.0f },    { "4/1T", 0.25f, 1.5f },  { "2/1D", 0.5f, 0.67f },
    { "4/1", 0.25f, 1.0f },
} };

float stepNoteIncrement (const QvMod_StepNote& note, float bpm, float sampleRate) noexcept
{
    // Seconds per note is (60 / bpm) * 4 / notesPerWhole; its inverse times factor, over the
    // sample rate, gives notes per sample. For 1/16 at 120 bpm and 48 kHz: 1 / 0.125 s / 48000 ≈
    // 1.67e-4.
    auto d = 1.0f / ((60.0f / bpm) * 4.0f / note.notesPerWhole) * note.factor / sampleRate;

    if (! std::isfinite (d))
        return 1.0e-7f;

    return std::min (d, 1.0f);
}

void QvMod_SwingTable::update() noexcept
{
    if (swingFactor == builtFactor)
        return;

    builtFactor = swingFactor;
    const auto c = swingFactor;

    for (size_t i = 0; i < work.size(); ++i)
    {
        const auto x = (float) i * 0.007874016f;
        // t is the position counted in pairs (0..8 for 16 steps), e is the part within the pair
        // and a is that part measured in steps (0..2).
        const auto t = (float) (stepsPerCycle / 2) * x;
        const auto e = std::fmod (t, 1.0f);
        const auto a = 2.0f * e;

        // The first step is stretched over a in [0, c) and the second squeezed into [c, 2). With c
        // = 1.2, a = 0.6 gives v = 0.5 and a = 1.6 gives v = 1.5.
        const auto v = a < c ? (pairMiddle - pairStart) * (a - pairStart) / (c - pairStart) + pairStart
                             : (pairEnd - pairMiddle) * (a - c) / (pairEnd - c) + pairMiddle;

        // Adding the steps of the earlier pairs and dividing by the step count gives the warped
        // phase.
        work[i] = (v + (t - e) * 2.0f) / (float) stepsPerCycle;
    }

    std::copy (work.begin(), work.end(), table.begin());
    // The extra point keeps warp's j + 1 in range; at j = 127 its weight is position - 127, which
    // is 0.
    table.back() = work.front();
}

float QvMod_SwingTable::warp (float p) const noexcept
{
    const auto position = std::clamp (p, 0.0f, 1.0f) * 127.0f;
    const auto j = std::min ((int) position, 127);
    const auto a = table[(size_t) j];
    return a + (table[(size_t) j + 1] - a) * (position - (float) j);
}
