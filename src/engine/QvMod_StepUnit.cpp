/*
 * Drives the sequence clock shared by the step units. Values stored by storeSharedParameter and
 * storeStepOn wait in atomics until beginBlock copies them through readParameters. applySpeed then
 * derives both increments, startPlayingBlock places phase and cycle count from the host position,
 * advanceSequence steps them per sample, and endPlayingBlock records where the next block should
 * start. A stopped block repeats the last sample written instead.
 */
#include "QvMod_StepUnit.h"

QvMod_StepUnit::QvMod_StepUnit (int slotIndex)
    : QvModEngine_UnitBase (slotIndex)
{
    displayIsStep = true;

    for (int s = 0; s < numSteps; ++s)
    {
        stepWaveParam[(size_t) s].store (0);
        stepValueParam[(size_t) s].store (0.0f);
        stepOnParam[(size_t) s].store (true);
    }

    stepOn.fill (true);

    for (size_t k = 0; k < waveTables.size(); ++k)
        waveTables[k].fill (makeWaveShape (WaveShape::stepShapeIds[k]));

    // Both clocks get a pointer to the unit's own spec, so prepare stores the spec before calling
    // update.
    sequenceClock.ownerSpec = &processSpec;
    waveClock.ownerSpec = &processSpec;
    sequenceClock.update();
    waveClock.update();
    buildStepOrderTables();
    applySpeed();
}

void QvMod_StepUnit::reset()
{
    cycleCount = 0;
    // The next playing block records its host position as the origin of the cycle count and takes
    // that position as it is, without snapping.
    awaitingFirstBlock = true;
    positionKnown = false;
}

void QvMod_StepUnit::setBpm (float bpm)
{
    // A non-positive tempo would make 60 / bpm infinite or negative, so 120 is used instead.
    const auto tempo = bpm > 0.0f ? bpm : 120.0f;
    sequenceClock.bpm = tempo;
    waveClock.bpm = tempo;
    applySpeed();
}

void QvMod_StepUnit::prepare (const juce::dsp::ProcessSpec& spec)
{
    processSpec = spec;
    sequenceClock.update();
    waveClock.update();
    readParameters();
    applySpeed();
}

void QvMod_StepUnit::syncToPpq (float ppq)
{
    readParameters();
    applySpeed();
    sequenceClock.phase = sequenceClock.phaseAt ((double) ppq);
}

void QvMod_StepUnit::readParameters() noexcept
{
    speedIndex = speedParam.load (std::memory_order_relaxed);
    start = juce::jlimit (0, numSteps - 1, startParam.load (std::memory_order_relaxed));
    size = juce::jlimit (0, numSteps - 1, sizeParam.load (std::memory_order_relaxed));
    swing = swingParam.load (std::memory_order_relaxed);

    for (size_t s = 0; s < (size_t) numSteps; ++s)
    {
        stepWave[s] = juce::jlimit (0, (int) waveTables.size() - 1, stepWaveParam[s].load (std::memory_order_relaxed));
        stepValue[s] = stepValueParam[s].load (std::memory_order_relaxed);
        stepOn[s] = stepOnParam[s].load (std::memory_order_relaxed);
    }
}

void QvMod_StepUnit::applySpeed() noexcept
{
    // An out-of-range speed row keeps the previous increments, since readParameters does not clamp
    // speedIndex.
    if (! juce::isPositiveAndBelow (speedIndex, (int) stepSpeedTable.size()))
        return;

    const auto fs = (float) processSpec.sampleRate;
    const auto bpm = sequenceClock.bpm;
    const auto d = stepNoteIncrement (stepSpeedTable[(size_t) speedIndex], bpm, fs);

    sequenceClock.samplesPerBeat = fs * 60.0f / bpm;
    waveClock.increment = d;
    // The wave clock advances one cycle per step and the sequence clock one per 16 steps. For 1/4
    // at 120 bpm and 48 kHz, d = 1/24000, the sequence increment is 1/384000 and a beat is 24000
    // samples.
    sequenceClock.increment = d * 0.0625f;
}

float QvMod_StepUnit::startPlayingBlock (float ppq) noexcept
{
    const auto increment = (double) sequenceClock.increment;
    // Cycles per beat is samplesPerBeat times the cycle increment. For 1/16 steps, 4 steps per
    // beat make 0.25 cycles, so ppq 10 sits at cycle 2.5.
    const auto cyclesPerBeat = (double) sequenceClock.samplesPerBeat * increment;
    auto position = cyclesPerBeat * (double) ppq;

    if (! std::isfinite (position))
        position = 0.0;

    if (awaitingFirstBlock)
    {
        startPpq = std::isfinite (ppq) ? (double) ppq : 0.0;
        awaitingFirstBlock = false;
    }

    // A host position that differs from where the last block ended by no more than the rounding of the
    // host's clock and of the float it arrives in (late in a song that is many samples, and several
    // blocks may report the same position) is no jump: the unit keeps its own count. Following the
    // rounding back over a step boundary would enter the step just left again.
    const auto magnitude = std::abs (ppq);
    // One float step above |ppq| is how far rounding alone can shift the host value. The tolerance
    // allows twice that, converted to cycles, plus two samples of advance.
    const auto ppqRounding = std::isfinite (ppq)
                                 ? (double) (std::nextafter (magnitude, std::numeric_limits<float>::infinity()) - magnitude)
                                 : 0.0;

    if (positionKnown && std::abs (position - expectedPosition) <= 2.0 * (increment + cyclesPerBeat * ppqRounding))
        position = expectedPosition;

    // Cycles count from the one in which the transport started, at the speed now set.
    position = juce::jlimit (-1.0e15, 1.0e15, position);
    const auto cycle = std::floor (position);
    const auto startCycle = std::floor (juce::jlimit (-1.0e15, 1.0e15, cyclesPerBeat * startPpq));
    // Both cycles are clamped to ±1e15, so the difference converts to int64 without overflow. The
    // count goes negative when the host is before the start position.
    cycleCount = std::isfinite (startCycle) ? (juce::int64) (cycle - startCycle) : 0;
    expectedPosition = position;

    // Swing applies only above 0.5, the value a stored 0 maps to. A swing of 0.75 gives a factor
    // of 1.425, so the first step of each pair takes 0.7125 of the pair.
    swingApplied = swing > 0.5f;
    swingTable.swingFactor = swingApplied ? swing * 1.5f + 0.3f : 1.0f;
    swingTable.update();

    return (float) (position - cycle);
}

float QvMod_StepUnit::advanceSequence (float& p) noexcept
{
    p += sequenceClock.increment;

    if (p > 1.0f)
    {
        // Subtracting whole cycles matches wrapPhase, so p stays in (0, 1]: 1.00002 becomes
        // 0.00002 and one more cycle is counted. p itself stays unswung; only the returned phase
        // is warped.
        const auto whole = std::ceil (p - 1.0f);
        p -= whole;
        cycleCount += (juce::int64) whole;
    }

    return swingApplied ? swingTable.warp (p) : p;
}

void QvMod_StepUnit::endPlayingBlock (float p, float w, const float* dest, int numSamples) noexcept
{
    sequenceClock.phase = wrapPhase (p);
    waveClock.phase = wrapPhase (w);
    // The next block's expected start uses the unswung increment, the same scale as position in
    // startPlayingBlock.
    expectedPosition += (double) numSamples * (double) sequenceClock.increment;
    positionKnown = true;

    if (numSamples > 0)
        heldOutput = dest[numSamples - 1];
}

void QvMod_StepUnit::renderStopped (float* dest, int numSamples) noexcept
{
    juce::FloatVectorOperations::fill (dest, heldOutput, numSamples);
    // The start step is read straight from its atomic and clamped, because a stopped block skips
    // readParameters.
    publishDisplay ((double) juce::jlimit (0, numSteps - 1, startParam.load (std::memory_order_relaxed)));
}

float QvMod_StepUnit::stepLevel (int step, float wavePhase) const noexcept
{
    const auto s = (size_t) step;

    if (! stepOn[s])
        return 0.0f;

    return waveTables[(size_t) stepWave[s]].lookup (wavePhase) * stepValue[s];
}

bool QvMod_StepUnit::beginBlock (float* dest, bool isPlaying, int numSamples) noexcept
{
    if (! isPlaying)
    {
        renderStopped (dest, numSamples);
        return false;
    }

    readParameters();
    applySpeed();
    return true;
}

bool QvMod_StepUnit::storeSharedParameter (const SharedIds& ids, int localIndex, float value) noexcept
{
    if (localIndex == ids.speed)  { speedParam.store ((int) value); return true; }
    if (localIndex == ids.start)  { startParam.store ((int) value); return true; }
    if (localIndex == ids.size)   { sizeParam.store ((int) value); return true; }
    // A value of 0 becomes 0.5, which means no swing, and 1 becomes 1.
    if (localIndex == ids.swing)  { swingParam.store (value * 0.5f + 0.5f); return true; }

    // The four pattern IDs are tested first, so any other index below firstStep, such as a kind's
    // mode or direction, is left to the caller.
    if (localIndex < ids.firstStep)
        return false;

    const auto family = (localIndex - ids.firstStep) / numSteps;
    const auto step = (size_t) ((localIndex - ids.firstStep) % numSteps);

    switch (family)
    {
        case 0: stepWaveParam[step].store ((int) value, std::memory_order_relaxed); return true;
        case 1: stepValueParam[step].store (value, std::memory_order_relaxed); return true;
        default: return false;
    }
}

void QvMod_StepUnit::storeStepOn (int step, bool on) noexcept
{
    stepOnParam[(size_t) step].store (on, std::memory_order_relaxed);
}
