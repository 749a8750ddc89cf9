/*
 * Runs the gate on a block: the louder of the two channels feeds a four-state machine that yields
 * one gain per sample, which scales both channels before the output gain and the slot's dry/wet
 * mix. updateTimes turns the attack and release knobs into per-sample steps and a hold count, and
 * the gain, hold counter and state carry over from block to block.
 */
#include "QvFxLib_Gate.h"
#include "shared_dsp/ValueCurves.h"

namespace
{
// 1 / (t x fs), or 0.99 where that is not finite (a rate of 0).
float perSample (float seconds, double rate) noexcept
{
    // At 44.1 kHz a 0.1 s release gives a step of 1/4410; with a rate of 0 the step is infinite
    // and 0.99 is used instead.
    const auto step = (float) (1.0 / ((double) seconds * rate));
    return std::isfinite (step) ? step : 0.99f;
}
} // namespace

QvFxLib_Gate::QvFxLib_Gate()
    : FxDynamicsBase (3, 0.3f, 0.3f)
{
    // Threshold 1.0 maps to +6 dB, output gain 0.0 to 0 dB.
    setParameter (param1, 1.0f);
    setParameter (param2, 0.3f);
    setParameter (param3, 0.3f);
    setParameter (param4, 0.0f);
}

void QvFxLib_Gate::updateTimes() noexcept
{
    // Attack spans 0.5 to 500 ms and release 10 to 1500 ms, both shaped by curveExp20.
    const auto attackSeconds = (0.5f + 499.5f * curveExp20 (attackValue)) * 0.001f;
    const auto releaseSeconds = (10.0f + 1490.0f * curveExp20 (releaseValue)) * 0.001f;
    attackIncrement = perSample (attackSeconds, sampleRate);
    releaseDecrement = perSample (releaseSeconds, sampleRate);
    // The hold lasts as long as the release, so a 0.1 s release at 44.1 kHz holds for 4410
    // samples.
    holdLength = (int) std::nearbyint ((double) releaseSeconds * sampleRate);
}

void QvFxLib_Gate::setParameter (int localIndex, float v) noexcept
{
    if (setTimeParameter (localIndex, v))
        return;

    switch (localIndex)
    {
        case param1: threshold = juce::Decibels::decibelsToGain (66.0f * v - 60.0f, -100.0f); break;
        case param4: outputGain = juce::Decibels::decibelsToGain (16.0f * v, -100.0f); break;
        default: break;
    }
}

void QvFxLib_Gate::reset() noexcept
{
    workBlock.clear();
    gateGain = 0.0f;
}

void QvFxLib_Gate::process (const juce::dsp::ProcessContextReplacing<float>& context, FxSlotResources& slot) noexcept
{
    const auto& block = context.getOutputBlock();
    const auto [n, stereo, left, right, detector] = startDetector (context);

    if (n == 0)
        return;

    auto* sampleGain = workBlock.getWritePointer (1);

    if (stereo)
        for (int i = 0; i < n; ++i)
            detector[i] = juce::jmax (std::abs (left[i]), std::abs (right[i]));
    else
        for (int i = 0; i < n; ++i)
            detector[i] = std::abs (left[i]);

    auto g = gateGain;
    auto h = holdCounter;
    auto s = state;

    // The checks fall through in order, so one sample can take several transitions. A closed gate
    // starts opening on the same sample that reaches the threshold. An open gate past its hold
    // starts closing at once. A closing gate that hears signal again ramps up from its current g.
    for (int i = 0; i < n; ++i)
    {
        const auto above = detector[i] >= threshold;
        auto out = 0.0f;

        if (s == closed && above)
            s = opening;

        if (s == open)
        {
            if (above)
            {
                h = holdLength;
                out = 1.0f;
            }
            else if (h > 0)
            {
                --h;
                out = 1.0f;
            }
            else
            {
                s = closing;
            }
        }

        if (s == closing)
        {
            if (above)
            {
                s = opening;
            }
            else
            {
                g -= releaseDecrement;

                if (g < 0.0f)
                {
                    g = 0.0f;
                    s = closed;
                }

                out = g;
            }
        }

        if (s == opening)
        {
            g += attackIncrement;

            if (g > 1.0f)
            {
                g = 1.0f;
                s = open;
                h = holdLength;
                out = 1.0f;
            }
            else
            {
                out = g;
            }
        }

        sampleGain[i] = out;

        // Residual gain is flushed to 0: in mono on each sample below 1e-10, in stereo once at the
        // end of the block.
        if (! stereo && g < 1.0e-10f)
            g = 0.0f;
    }

    gateGain = g;
    holdCounter = h;
    state = s;

    if (stereo && std::abs (gateGain) <= 1.0e-8f)
        gateGain = 0.0f;

    juce::FloatVectorOperations::multiply (left, sampleGain, n);

    if (stereo)
        juce::FloatVectorOperations::multiply (right, sampleGain, n);

    slot.unitGainB.setGainLinear (outputGain);
    slot.unitGainB.process (context);

    mixDryWet (block, slot.wetMix, slot.dryMix, slot.dryBlock);
}
