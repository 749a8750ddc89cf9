/*
 * Computes the follower's control signal. process checks the stored attack and release values and
 * rebuilds a coefficient only when its value differs from the one last applied. It then sums and
 * rectifies the input into a work buffer, runs a one-pole peak detector per sample, multiplies by
 * the ramped gain and clips to 0..1. process handles at most as many samples as the work buffer
 * holds, 512 until prepare sizes the buffer from the spec.
 */
#include "EnvelopeFollower.h"
#include "shared_dsp/ValueCurves.h"

EnvelopeFollower::EnvelopeFollower()
{
    // The gain ramp is 22 steps until prepare sets its length from the rate.
    gainSmoother.reset (22);
    gainSmoother.setCurrentAndTargetValue (0.0f);
    workBuffer.setSize (2, (int) processSpec.maximumBlockSize);
    workBuffer.clear();
}

float EnvelopeFollower::attackSeconds (float value) noexcept
{
    return 0.03f + 0.12f * curveExp20 (value);
}

float EnvelopeFollower::releaseSeconds (float value) noexcept
{
    return 0.08f + 0.92f * curveExp20 (value);
}

float EnvelopeFollower::coefficientFor (float seconds, double sampleRate) noexcept
{
    // At 44100 Hz and 0.03 s the exponent is -1/1323, giving about 0.99924. A non-finite result
    // falls back to 0.99.
    const auto c = std::exp ((float) (-1.0 / ((double) seconds * sampleRate)));
    return std::isfinite (c) ? c : 0.99f;
}

void EnvelopeFollower::updateTimeCoefficient (int which) noexcept
{
    if (which == 0)
    {
        // Stores the value it used, so process recomputes only when the atomic holds something
        // else. The initial -1 forces the first computation.
        appliedAttack = attackValue.load();
        attackCoefficient = coefficientFor (attackSeconds (appliedAttack), processSpec.sampleRate);
    }
    else
    {
        appliedRelease = releaseValue.load();
        releaseCoefficient = coefficientFor (releaseSeconds (appliedRelease), processSpec.sampleRate);
    }
}

void EnvelopeFollower::prepare (const juce::dsp::ProcessSpec& spec)
{
    processSpec = spec;
    workBuffer.setSize (2, (int) spec.maximumBlockSize);
    // At 48000 Hz this gives floor (24) = 24 steps.
    gainSmoother.reset ((int) std::floor (spec.sampleRate * 0.0005));

    // The times are kept in seconds across a change of rate.
    updateTimeCoefficient (0);
    // Both coefficients are rebuilt at the new rate even when the values are unchanged, since the
    // comparison in process looks only at the values.
    updateTimeCoefficient (1);
    reset();
}

void EnvelopeFollower::reset() noexcept
{
    workBuffer.clear();
}

void EnvelopeFollower::process (float* out, const juce::dsp::AudioBlock<const float>& input, int n) noexcept
{
    n = juce::jmin (n, workBuffer.getNumSamples(), (int) input.getNumSamples());

    if (out == nullptr || n <= 0 || input.getNumChannels() == 0)
        return;

    if (attackValue.load() != appliedAttack)
        updateTimeCoefficient (0);

    if (releaseValue.load() != appliedRelease)
        updateTimeCoefficient (1);

    // 0 to +2 dB.
    gainSmoother.setTargetValue (std::pow (10.0f, 2.0f * gainValue.load() / 20.0f));

    auto* rectified = workBuffer.getWritePointer (0);
    auto* sum = workBuffer.getWritePointer (1);

    // Any channel count other than two uses channel 0 alone.
    if (input.getNumChannels() == 2)
        juce::FloatVectorOperations::add (sum, input.getChannelPointer (0), input.getChannelPointer (1), n);
    else
        juce::FloatVectorOperations::copy (sum, input.getChannelPointer (0), n);

    // Equal channels of 0.5 sum to 1.0 and come out as 0.707.
    juce::FloatVectorOperations::multiply (sum, 0.707f, n);
    juce::FloatVectorOperations::abs (rectified, sum, n);

    for (int i = 0; i < n; ++i)
    {
        const auto r = rectified[i];
        // A rising input uses the attack coefficient and a falling one the release coefficient.
        // level carries across blocks.
        level = r + (level - r) * (r > level ? attackCoefficient : releaseCoefficient);
        out[i] = level;
    }

    // The gain ramp advances by the clock's step count for this block and multiplies out in place.
    // A gain value of 0 gives a factor of 1.
    nextBlockSpan (gainSmoother, rampClock.stepsFor (n)).multiply (out, n);
    // Clipping after the gain keeps the output within 0..1 even at +2 dB, a factor of about 1.26.
    juce::FloatVectorOperations::clip (out, out, 0.0f, 1.0f, n);
}
