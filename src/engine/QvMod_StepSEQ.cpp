#include "QvMod_StepSEQ.h"

namespace
{
// Positions in the unit's ID list: five pattern IDs, then three families of sixteen per-step IDs.
enum
{
    directionId, speedId, startId, sizeId, swingId,
    firstStepId,
    waveFamily = 0, valueFamily, onFamily   // the first two as every step kind
};
} // namespace

QvMod_StepSEQ::QvMod_StepSEQ (int slotIndex)
    : QvMod_StepUnit (slotIndex)
{
    for (const auto* suffix : { "_sseq_dir", "_sseq_spd", "_sseq_start", "_sseq_size", "_sseq_swg" })
        addParameterId (suffix);

    for (const auto* family : { "_sseq_w", "_sseq_vl", "_sseq_on" })
        for (int k = 1; k <= numSteps; ++k)
            addParameterId (family + juce::String (k));

    // Its running step reaches the page through the timer like every other display figure.
    startTimer (timerPeriodMs);
}

void QvMod_StepSEQ::reset()
{
    QvMod_StepUnit::reset();
    lastTick = -1;
}

void QvMod_StepSEQ::setParameter (int localIndex, float value) noexcept
{
    if (localIndex < 0 || storeSharedParameter ({ speedId, startId, sizeId, swingId, firstStepId }, localIndex, value))
        return;

    if (localIndex == directionId)
        directionParam.store ((int) value);
    else if ((localIndex - firstStepId) / numSteps == onFamily)
        storeStepOn ((localIndex - firstStepId) % numSteps, value > 0.0f);
}

void QvMod_StepSEQ::process (float* dest, const juce::dsp::ProcessContextReplacing<float>&,
                             float ppqPosition, bool isPlaying, int numSamples) noexcept
{
    if (! beginBlock (dest, isPlaying, numSamples))
        return;

    const auto n = size + 1;
    const auto direction = juce::jlimit (0, 5, directionParam.load (std::memory_order_relaxed));

    // Every direction depends on the tick count only through its remainders by n, 2n and 2n - 2,
    // so the count is reduced by a common multiple of the three to stay within an int.
    const auto period = (juce::int64) (2 * n * juce::jmax (2 * n - 2, 1));

    auto p = startPlayingBlock (ppqPosition);
    auto w = waveClock.phase;
    const auto rate = waveClock.increment;
    bool ticked = false;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto q = advanceSequence (p);
        const auto t = tickOf (q);

        if (t != lastTick)
        {
            lastTick = t;
            ticked = true;

            const auto k = (juce::int64) t + 16 * cycleCount;
            auto position = (int) (((k % period) + period) % period);
            const auto current = (((currentStep - start) % numSteps) + numSteps) % numSteps;
            currentStep = juce::jlimit (0, numSteps - 1, nextStepIndex (position, direction, start, n, current));
            w = 0.0f;
        }

        w = wrapPhase (w + rate);
        dest[i] = stepLevel (currentStep, w);
    }

    endPlayingBlock (p, w, dest, numSamples);

    if (ticked)
        publishDisplay ((double) currentStep);
}
