/*
 * Turns the rate knob, the sync switch and the tempo into a per-sample phase increment, taken from
 * the note-length table or a free range. phaseAt reads the samplesPerBeat and increment that
 * update leaves, so update must run first.
 */
#include "QvMod_RateClock.h"

#include "ValueCurves.h"

#include <cmath>

const std::array<QvMod_SyncRow, 27> modSyncRates { {
    { "16/1", 16.0f, 1.0f },          { "8/1", 8.0f, 1.0f },           { "4/1", 4.0f, 1.0f },
    { "2/1D", 2.0f, 0.67f },          { "4/1T", 4.0f, 1.5f },          { "2/1", 2.0f, 1.0f },
    { "1/1D", 1.0f, 0.67f },          { "2/1T", 2.0f, 1.5f },          { "1/1", 1.0f, 1.0f },
    { "1/2D", 0.5f, 0.67f },          { "1/1T", 1.0f, 1.5f },          { "1/2", 0.5f, 1.0f },
    { "1/4D", 0.25f, 0.67f },         { "1/2T", 0.5f, 1.5f },          { "1/4", 0.25f, 1.0f },
    { "1/8D", 0.125f, 0.67f },        { "1/4T", 0.25f, 1.5f },         { "1/8", 0.125f, 1.0f },
    { "1/16D", 0.0625f, 0.67f },      { "1/8T", 0.125f, 1.5f },        { "1/16", 0.0625f, 1.0f },
    { "1/32D", 0.03125f, 0.67f },     { "1/16T", 0.0625f, 1.5f },      { "1/32", 0.03125f, 1.0f },
    { "1/64D", 0.015625f, 0.67f },    { "1/32T", 0.03125f, 1.5f },     { "1/64", 0.015625f, 1.0f },
} };

float modSyncRateHz (float value, float bpm) noexcept
{
    // Truncates: a value of 0.5 picks row 13 ("1/2T"), and only exactly 1.0 reaches the last row.
    const auto row = (int) (value * 26.0f);

    if (row < 0 || row >= (int) modSyncRates.size())
        return 0.0f;

    const auto bar = (60.0f / bpm) * 4.0f;
    const auto& r = modSyncRates[(size_t) row];
    // At 120 bpm a bar is 2 s, so "1/4" gives 1 / (2 x 0.25) = 2 Hz and "1/2T" gives 1.5 / (2 x
    // 0.5) = 1.5 Hz.
    return r.factor / (bar * r.lengthInBars);
}

void QvMod_RateClock::update() noexcept
{
    const auto sampleRate = ownerSpec != nullptr ? (float) ownerSpec->sampleRate : 44100.0f;
    sampleRateUsed = sampleRate;

    samplesPerBeat = sampleRate * 60.0f / std::max (bpm, 10.0f);
    const auto hz = sync ? modSyncRateHz (rate, bpm) : curveLogRange (rate, 0.01f, 20.0f);
    increment = hz / sampleRate;

    if (! std::isfinite (increment))
        increment = 1.0e-7f;
}

float QvMod_RateClock::phaseAt (double ppq) const noexcept
{
    // This is cycles per beat times beats: at 48 kHz, 120 bpm and 2 Hz, samplesPerBeat is 24000
    // and the increment is 1/24000, so ppq 2.25 gives a phase of 0.25.
    const auto x = (double) samplesPerBeat * (double) increment * ppq;

    if (! std::isfinite (x))
        return 0.0f;

    return juce::jlimit (0.0f, 1.0f, (float) (x - std::floor (x)));
}
