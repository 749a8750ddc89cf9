/*
 * An LFO unit. The constructor registers four IDs in the enum's order, and setParameter stores raw
 * knob values. Each process reads them, re-deriving the clock's increment only when something
 * changed. With sync on and the host playing, it moves the phase to the host position, then
 * renders either a table wave or a sample-and-hold level. A publication hands the phase to the
 * base timer and the held level to this class's own Value, which its timerCallback copies first.
 */
#include "QvMod_LFO.h"

namespace
{
enum { waveId, rateId, syncId, phaseId };
}

QvMod_LFO::QvMod_LFO (int slotIndex)
    : QvModEngine_UnitBase (slotIndex)
{
    for (const auto* suffix : { "_lfo_wave", "_lfo_rate", "_lfo_sync", "_lfo_ph" })
        addParameterId (suffix);

    initialise();
    startTimer (timerPeriodMs);
}

void QvMod_LFO::initialise()
{
    clock.ownerSpec = &processSpec;

    // Table k holds the k-th entry of WaveShape::lfoShapeIds, so wave index 0..6 picks a table and
    // 7 picks sample-and-hold.
    for (size_t k = 0; k < shapeTables.size(); ++k)
        shapeTables[k].fill (makeWaveShape (WaveShape::lfoShapeIds[k]));

    clock.update();
}

void QvMod_LFO::timerCallback()
{
    // The held level is copied only when the audio thread flagged a new one; the base call then
    // copies the phase and re-arms publishing.
    if (heldLevelPublished.exchange (false, std::memory_order_acquire))
        heldLevelValue = juce::var ((double) publishedHeldLevel.load (std::memory_order_relaxed));

    QvModEngine_UnitBase::timerCallback();
}

juce::Value QvMod_LFO::getDisplayValue()
{
    return juce::Value (heldLevelValue);
}

void QvMod_LFO::setParameter (int localIndex, float value) noexcept
{
    switch (localIndex)
    {
        case waveId:  waveParam.store ((int) value); break;
        case rateId:  rateParam.store (value); break;
        case syncId:  syncParam.store (value > 0.0f); break;
        case phaseId: offsetParam.store (value); break;
        default:      break;
    }
}

void QvMod_LFO::readParameters() noexcept
{
    waveIndex = juce::jlimit (0, sampleAndHoldWave, waveParam.load (std::memory_order_relaxed));
    clock.offset = offsetParam.load (std::memory_order_relaxed);
    const auto rate = rateParam.load (std::memory_order_relaxed);
    const auto sync = syncParam.load (std::memory_order_relaxed);

    // The increment takes powers and exponentials, so it is derived again only when the rate, the sync
    // switch or the sample rate moved; setBpm derives it again when the tempo moves.
    if (rate != clock.rate || sync != clock.sync || clock.sampleRateUsed != (float) getSampleRate())
    {
        clock.rate = rate;
        clock.sync = sync;
        clock.update();
    }
}

void QvMod_LFO::setBpm (float bpm)
{
    // A tempo at or below 0 counts as 120 bpm.
    clock.bpm = bpm > 0.0f ? bpm : 120.0f;
    clock.update();
}

void QvMod_LFO::prepare (const juce::dsp::ProcessSpec& spec)
{
    processSpec = spec;
    readParameters();
    clock.phase = 0.0f;
}

void QvMod_LFO::reset()
{
    clock.phase = 0.0f;
}

void QvMod_LFO::syncToPpq (float ppq)
{
    // Parameters are read first so the sync switch and increment are current; with sync off the
    // phase stays where it is.
    readParameters();

    if (clock.sync)
        clock.phase = clock.phaseAt ((double) ppq);
}

void QvMod_LFO::process (float* dest, const juce::dsp::ProcessContextReplacing<float>&,
                         float ppqPosition, bool isPlaying, int numSamples) noexcept
{
    readParameters();

    if (isPlaying && clock.sync)
        clock.phase = clock.phaseAt ((double) ppqPosition);

    if (waveIndex == sampleAndHoldWave)
        renderSampleAndHold (dest, numSamples);
    else
        renderTableWave (dest, numSamples);

    if (publishFlag.exchange (false, std::memory_order_acq_rel))
    {
        // The held level is stored before the release of the flag, so a timer that sees the flag
        // reads this level.
        publishedHeldLevel.store (heldLevel, std::memory_order_relaxed);
        heldLevelPublished.store (true, std::memory_order_release);
        publishDisplay ((double) phaseToPublish);
    }
}

void QvMod_LFO::renderSampleAndHold (float* dest, int numSamples) noexcept
{
    const auto inc = clock.increment;
    // Example: phase 0.9, increment 0.001 and 256 samples give end 1.156. The first 100 samples
    // keep the old level and the last 156 take the new one. This mode ignores the phase offset.
    const auto end = clock.phase + (float) numSamples * inc;

    if (end > 1.0f)
    {
        // The new level starts at the sample whose phase passes the (last) wrap; the samples before it
        // keep the previous level. One block draws at most one level.
        const auto pastWrap = std::fmod (end, 1.0f);
        const auto samplesAfterWrap = juce::jlimit (0, numSamples, inc > 0.0f ? (int) (pastWrap / inc) : 0);
        const auto newLevel = random.nextFloat();

        juce::FloatVectorOperations::fill (dest, heldLevel, numSamples - samplesAfterWrap);
        juce::FloatVectorOperations::fill (dest + numSamples - samplesAfterWrap, newLevel, samplesAfterWrap);
        heldLevel = newLevel;
        clock.phase = pastWrap;
    }
    else
    {
        juce::FloatVectorOperations::fill (dest, heldLevel, numSamples);
        clock.phase = end;
    }

    phaseToPublish = clock.phase;
}

void QvMod_LFO::renderTableWave (float* dest, int numSamples) noexcept
{
    const auto inc = clock.increment;
    const auto offset = clock.offset;
    const auto startPhase = clock.phase + offset;
    const auto endPhase = startPhase + (float) numSamples * inc;
    const auto& table = shapeTables[(size_t) waveIndex];

    // Sample i reads the shape at the phase c + offset + i x inc, in one ramp when the block holds no wrap.
    if (endPhase < 1.0f)
    {
        // Without a wrap the step equals the increment, and the clamp keeps each lookup just below
        // 1.
        const auto step = (endPhase - startPhase) / (float) numSamples;

        for (int i = 0; i < numSamples; ++i)
            dest[i] = table.lookup (juce::jlimit (0.0f, 0.999999f, startPhase + (float) i * step));

        // clock.phase advances without the offset, while the published phase includes it.
        clock.phase += (float) numSamples * inc;
        phaseToPublish = endPhase;
    }
    else
    {
        auto phase = clock.phase;

        for (int i = 0; i < numSamples; ++i)
        {
            // Once a wrap is inside the block, each sample folds phase plus offset back into 0..1
            // on its own.
            dest[i] = table.lookup (std::fmod (phase + offset, 1.0f));
            phase += inc;
        }

        clock.phase = phase;
        phaseToPublish = std::fmod (phase + offset, 1.0f);
    }

    // The stored phase is folded into 0..1, so 1.3 becomes 0.3.
    clock.phase = juce::jlimit (0.0f, 1.0f, std::fmod (clock.phase, 1.0f));
}
