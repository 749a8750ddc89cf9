/*
 * Produces the resonator LFO's control signal from a double-precision phase that advances at a
 * smoothed rate. The phase is either mapped through one of seven tabulated shapes or feeds a
 * block-rate sample-and-hold. While sync is on, the sync setters and setBpm recompute the rate
 * from the tempo table. syncToPpq overwrites the phase from the song position before render runs.
 */
#include "ResoLfo.h"
#include "shared_dsp/QvMod_RateClock.h"

namespace
{
const QvMod_SyncRow* resoSyncRow (int index) noexcept
{
    if (index < 0 || index >= (int) modSyncRates.size())
        return nullptr;

    // Index 0 reads the last row of modSyncRates, so the table is walked from its end.
    return &modSyncRates[modSyncRates.size() - 1 - (size_t) index];
}
} // namespace

float resoLfoSyncRateHz (int index, float bpm) noexcept
{
    const auto* row = resoSyncRow (index);

    if (row == nullptr)
        return 0.0f;

    // A whole note lasts 240 / bpm seconds, 2 s at 120 bpm, so a row with factor 1 and length 0.25
    // gives 2 Hz.
    const auto wholeNote = (60.0f / bpm) * 4.0f;
    return row->factor / (wholeNote * row->lengthInBars);
}

double resoLfoCyclesPerQuarter (int index) noexcept
{
    const auto* row = resoSyncRow (index);
    // The same row gives 1 / (4 x 0.25) = 1 cycle per quarter, which matches 2 Hz at two quarters
    // per second.
    return row == nullptr ? 0.0 : (double) row->factor / (4.0 * (double) row->lengthInBars);
}

ResoLfo::ResoLfo()
{
    // With a ramp of zero steps, the start rate of 0.1 Hz holds without gliding.
    phasor.smoothed.reset (0);
    phasor.smoothed.setCurrentAndTargetValue (0.1f);

    for (size_t i = 0; i < waveTables.size(); ++i)
        waveTables[i].fill (makeWaveShape (WaveShape::lfoShapeIds[i]));
}

void ResoLfo::prepare (const juce::dsp::ProcessSpec& spec)
{
    processSpec = spec;
    sampleRate = juce::jmax (1000.0f, (float) spec.sampleRate);
    inverseSampleRate = 1.0f / sampleRate;
    samplesPerBeat = sampleRate * 60.0f / bpm;
    reset();
}

void ResoLfo::reset() noexcept
{
    phase = 0.0;

    if (sampleRate > 0.0f)
    {
        // The ramp becomes 1 ms of samples, 48 at 48 kHz, and any glide in progress jumps straight
        // to its target.
        phasor.smoothed.reset ((int) std::floor (sampleRate * 0.001f));
        phasor.smoothed.setCurrentAndTargetValue (phasor.smoothed.getTargetValue());
    }
}

void ResoLfo::setRate (float hz) noexcept
{
    phasor.smoothed.setTargetValue (hz);
}

void ResoLfo::setWave (float value) noexcept
{
    wave = juce::jlimit (0, 7, (int) value);
}

void ResoLfo::setSyncIndex (int index) noexcept
{
    syncIndex = index;

    if (phasor.on)
        setRate (resoLfoSyncRateHz (syncIndex, bpm));
}

void ResoLfo::setSync (bool on) noexcept
{
    phasor.on = on;

    if (on)
        setRate (resoLfoSyncRateHz (syncIndex, bpm));
}

void ResoLfo::setPhaseOffset (float value) noexcept
{
    phaseOffset = juce::jlimit (0.0f, 0.9999f, value);
}

void ResoLfo::setBpm (float newBpm) noexcept
{
    // NaN falls back to 10 BPM, and no tempo goes below 10.
    bpm = std::isnan (newBpm) ? 10.0f : juce::jmax (newBpm, 10.0f);
    samplesPerBeat = sampleRate * 60.0f / bpm;

    if (phasor.on)
        setRate (resoLfoSyncRateHz (syncIndex, bpm));
}

void ResoLfo::syncToPpq (float ppq) noexcept
{
    // Cycles per quarter note straight from the row, in double: a float product of rate and position
    // would jitter by a percent of a cycle an hour into a song.
    if (! phasor.on)
        return;

    const auto x = resoLfoCyclesPerQuarter (syncIndex) * (double) ppq;
    // Only the fraction is kept: 1 cycle per quarter at ppq 10.25 gives phase 0.25.
    phase = x - std::floor (x);
}

void ResoLfo::render (float* out, int n) noexcept
{
    if (out == nullptr || n <= 0)
        return;

    const auto offset = phasor.on && phaseOffset > 0.0f ? (double) phaseOffset : 0.0;

    if (! phasor.smoothed.isSmoothing())
    {
        // At a steady rate, each phase is the start plus i increments, so rounding does not
        // accumulate across the block.
        const auto increment = (double) phasor.smoothed.getTargetValue() * (double) inverseSampleRate;
        const auto start = phase + offset;

        for (int i = 0; i < n; ++i)
        {
            const auto p = start + increment * i;
            out[i] = (float) (p - std::floor (p));
        }

        const auto end = phase + increment * n;
        phase = end - std::floor (end);
    }
    else
    {
        for (int i = 0; i < n; ++i)
        {
            const auto p = phase + offset;
            out[i] = (float) (p - std::floor (p));
            const auto next = phase + (double) phasor.smoothed.getNextValue() * (double) inverseSampleRate;
            phase = next - std::floor (next);
        }
    }

    if (wave < 7)
    {
        const auto& table = waveTables[(size_t) wave];

        for (int i = 0; i < n; ++i)
            out[i] = table.lookup (out[i]);

        return;
    }

    // A stored phase below the previous block's end means the phase wrapped, which draws a new
    // held value; the initial -1 keeps the first block from drawing.
    if (lastPhase > (float) phase)
        heldValue = random.nextFloat();

    lastPhase = (float) phase;
    juce::FloatVectorOperations::fill (out, heldValue, n);
}
