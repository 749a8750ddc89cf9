/*
 * Renders the step LFO. setParameter stores values in atomics; each playing block copies them and
 * turns the per-step note rows into wave increments. The sample loop then maps the tick and cycle
 * count to a step and restarts that step's wave whenever the step changes. Clock, swing and hold
 * behaviour come from QvMod_StepUnit through beginBlock, startPlayingBlock, advanceSequence and
 * endPlayingBlock, called in that order.
 */
#include "QvMod_StepLFO.h"

namespace
{
// Positions in the unit's ID list: five pattern IDs, then five families of sixteen per-step IDs.
enum
{
    // This order must follow the order of the addParameterId calls in the constructor, because a
    // local index is a position in that list: 0..4 are pattern IDs and 5 + 16 * family + step are
    // per-step IDs.
    speedId, startId, sizeId, stepRateModeId, swingId,
    firstStepId,
    waveFamily = 0, valueFamily, rateIndexFamily, rateMultiplierFamily, onFamily   // the first two as every step kind
};
} // namespace

QvMod_StepLFO::QvMod_StepLFO (int slotIndex)
    : QvMod_StepUnit (slotIndex)
{
    for (const auto* suffix : { "_slfo_spd", "_slfo_start", "_slfo_size", "_slfo_stepratemode", "_slfo_swg" })
        addParameterId (suffix);

    // For example, "_slfo_m2_r3" lands at 5 + 16 * 3 + 2 = 55, which setParameter decodes as the
    // multiplier of step 2.
    for (const auto* family : { "_slfo_w", "_slfo_vl", "_slfo_m1_r", "_slfo_m2_r", "_slfo_on" })
        for (int k = 1; k <= numSteps; ++k)
            addParameterId (family + juce::String (k));

    for (size_t s = 0; s < (size_t) numSteps; ++s)
    {
        stepRateIndexParam[s].store (0);
        stepRateMultiplierParam[s].store (1.0f);
    }

    stepRateMultiplier.fill (1.0f);
    startTimer (timerPeriodMs);
}

void QvMod_StepLFO::reset()
{
    QvMod_StepUnit::reset();
    // -1 differs from any step the loop can pick, so the next playing block restarts the wave and
    // refreshes the rate on its first sample.
    currentStep = -1;
}

void QvMod_StepLFO::setParameter (int localIndex, float value) noexcept
{
    if (localIndex < 0 || storeSharedParameter ({ speedId, startId, sizeId, swingId, firstStepId }, localIndex, value))
        return;

    if (localIndex == stepRateModeId)
    {
        stepRateModeParam.store ((int) value);
        return;
    }

    const auto family = (localIndex - firstStepId) / numSteps;
    const auto step = (localIndex - firstStepId) % numSteps;

    switch (family)
    {
        case rateIndexFamily:      stepRateIndexParam[(size_t) step].store ((int) value); break;
        case rateMultiplierFamily: stepRateMultiplierParam[(size_t) step].store (rateMultiplierOf (value)); break;
        case onFamily:             storeStepOn (step, (int) value != 0); break;
        default:                   break;
    }
}

float QvMod_StepLFO::rateMultiplierOf (float value) noexcept
{
    // Two linear halves meet at 1 for 0.5: 0 gives 0.1, 0.25 gives 0.55, 0.75 gives 10.5 and 1
    // gives 20.
    if (value > 0.5f)
        return 1.0f + 19.0f * (value - 0.5f) * 2.0f;

    if (value < 0.5f)
        return 0.1f + 0.9f * value * 2.0f;

    return 1.0f;
}

void QvMod_StepLFO::readParameters() noexcept
{
    QvMod_StepUnit::readParameters();
    stepRateMode = stepRateModeParam.load (std::memory_order_relaxed);

    for (size_t s = 0; s < (size_t) numSteps; ++s)
    {
        stepRateIndex[s] = stepRateIndexParam[s].load (std::memory_order_relaxed);
        stepRateMultiplier[s] = stepRateMultiplierParam[s].load (std::memory_order_relaxed);
    }
}

float QvMod_StepLFO::stepRate (int step) const noexcept
{
    const auto s = (size_t) step;
    auto r = stepRateMode == 0 ? stepRateIncrement[s] : stepRateMultiplier[s] * waveClock.increment;
    // A zero rate, from row 0 or an unknown row in mode 0, falls back to the step speed, which is
    // one wave cycle per step.
    return r == 0.0f ? waveClock.increment : r;
}

void QvMod_StepLFO::process (float* dest, const juce::dsp::ProcessContextReplacing<float>&,
                             float ppqPosition, bool isPlaying, int numSamples) noexcept
{
    if (! beginBlock (dest, isPlaying, numSamples))
        return;

    // Note rates keep their note value whatever the tempo and sample rate.
    for (size_t s = 0; s < (size_t) numSteps; ++s)
    {
        const auto row = stepRateIndex[s];
        stepRateIncrement[s] = juce::isPositiveAndBelow (row, (int) stepRateTable.size()) && row != 0
                                   ? stepNoteIncrement (stepRateTable[(size_t) row], sequenceClock.bpm,
                                                        (float) processSpec.sampleRate)
                                   : 0.0f;
    }

    auto p = startPlayingBlock (ppqPosition);
    auto w = waveClock.phase;
    auto step = juce::jmax (currentStep, 0);
    auto rate = stepRate (step);
    const auto length = (juce::int64) size + 1;
    bool stepChanged = false;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto q = advanceSequence (p);
        const auto k = (juce::int64) tickOf (q) + 16 * cycleCount;
        // The double remainder keeps the index non-negative when cycleCount is negative because
        // the host is before the position where playback started. With size 7, tick 3 and
        // cycleCount 2, k = 35 and the table is read at 3 + start.
        const auto s = stepWrapTable[(size_t) (((k % length) + length) % length + start)];

        if (s != currentStep)
        {
            currentStep = s;
            stepChanged = true;
            step = s;
            rate = stepRate (step);
            // The wave restarts at 0 before the advance below, so a step's first sample sits at
            // phase rate.
            w = 0.0f;
        }

        w = wrapPhase (w + rate);
        dest[i] = stepLevel (step, w);
    }

    endPlayingBlock (p, w, dest, numSamples);

    if (stepChanged)
        publishDisplay ((double) currentStep);
}
