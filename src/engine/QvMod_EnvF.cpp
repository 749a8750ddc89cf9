/*
 * A loudness follower for one modulation slot. The constructor registers six IDs in the enum's
 * order. setParameter stores the knobs, converting gain to linear and level to its square root.
 * Each process takes the knobs, glides the side-chain cutoffs and redesigns a filter only while
 * its cutoff moves. It then filters a mono sum, rectifies it and runs a one-pole follower,
 * followed by gain, clip and level. process never renders more samples than prepare sized the
 * side-chain buffer for.
 */
#include "QvMod_EnvF.h"

#include "shared_dsp/ValueCurves.h"

namespace
{
// The order must match the suffixes in the constructor, since setParameter receives a position in
// the ID list.
enum { highPassId, lowPassId, attackId, releaseId, gainId, levelId };

// Cutoffs before the knobs are announced: the follower's start-up sweep runs from 10 Hz to these.
constexpr float initialHighPassHz = 20.0f;
constexpr float initialLowPassHz = 18000.0f;
} // namespace

QvMod_EnvF::QvMod_EnvF (int slotIndex)
    : QvModEngine_UnitBase (slotIndex)
{
    for (const auto* suffix : { "_envf_hp", "_envf_lp", "_envf_atk", "_envf_rel", "_envf_gn", "_envf_lev" })
        addParameterId (suffix);

    initialise();
    startTimer (timerPeriodMs);
}

void QvMod_EnvF::initialise()
{
    for (auto* ramp : { &gainRamp, &levelRamp, &highPassCutoff, &lowPassCutoff })
        ramp->reset (cutoffRampSteps);

    // Both cutoffs start at 10 Hz and glide to their start-up targets over 22 steps, while the
    // filters are first designed directly at those targets.
    highPassCutoff.setCurrentAndTargetValue (10.0f);
    lowPassCutoff.setCurrentAndTargetValue (10.0f);
    highPassCutoff.setTargetValue (initialHighPassHz);
    lowPassCutoff.setTargetValue (limitCutoff (initialLowPassHz));
    highPassFilter.setCoefficients (juce::IIRCoefficients::makeHighPass (processSpec.sampleRate, initialHighPassHz));
    lowPassFilter.setCoefficients (juce::IIRCoefficients::makeLowPass (processSpec.sampleRate, limitCutoff (initialLowPassHz)));
}

void QvMod_EnvF::setParameter (int localIndex, float value) noexcept
{
    switch (localIndex)
    {
        case highPassId: highPassParam.store (value); break;
        case lowPassId:  lowPassParam.store (value); break;
        case attackId:   attackParam.store (value); break;
        case releaseId:  releaseParam.store (value); break;
        case gainId:     gainParam.store (gainOf (value)); break;
        // Level is stored as its square root, so 0.25 becomes 0.5; negative values count as 0.
        case levelId:    levelParam.store (std::sqrt (juce::jmax (0.0f, value))); break;
        default:         break;
    }
}

// Unity at exactly 0.5. Above it the gain is +32 dB times x squared, so 0.75 gives +8 dB, about
// 2.51. Below it the gain is 24 sqrt(2v) - 24 dB, so 0.125 gives -12 dB and 0 gives -24 dB.
float QvMod_EnvF::gainOf (float value) noexcept
{
    if (value == 0.5f)
        return 1.0f;

    const auto x = 2.0f * value - 1.0f;
    const auto dB = value > 0.5f ? 32.0f * x * x : 24.0f * std::sqrt (juce::jmax (0.0f, 2.0f * value)) - 24.0f;
    return dB <= -100.0f ? 0.0f : std::pow (10.0f, dB / 20.0f);
}

float QvMod_EnvF::followerCoefficient (double seconds, double sampleRate) noexcept
{
    // At 48 kHz and 0.03 s this is exp(-1/1440), about 0.9993; a non-finite result falls back to
    // 0.99.
    const auto c = std::exp ((float) (-1.0 / (seconds * sampleRate)));
    return std::isfinite (c) ? c : 0.99f;
}

float QvMod_EnvF::limitCutoff (float hz) const noexcept
{
    // At 44.1 kHz cutoffs stop at 19845 Hz.
    return juce::jlimit (1.0f, 0.45f * (float) processSpec.sampleRate, hz);
}

void QvMod_EnvF::designHighPass() noexcept
{
    highPassFilter.setCoefficients (juce::IIRCoefficients::makeHighPass (processSpec.sampleRate,
                                                                         limitCutoff (highPassCutoff.getCurrentValue())));
}

void QvMod_EnvF::designLowPass() noexcept
{
    lowPassFilter.setCoefficients (juce::IIRCoefficients::makeLowPass (processSpec.sampleRate,
                                                                       limitCutoff (lowPassCutoff.getCurrentValue())));
}

void QvMod_EnvF::readParameters() noexcept
{
    const auto fs = processSpec.sampleRate;
    const auto hp = highPassParam.load (std::memory_order_relaxed);
    const auto lp = lowPassParam.load (std::memory_order_relaxed);

    // An unset knob keeps the start-up cutoff. A set knob maps through curveLogRange onto 20..1000
    // Hz for the high-pass and 100 Hz to 0.409 x rate for the low-pass.
    highPassCutoff.setTargetValue (hp == unset ? initialHighPassHz : curveLogRange (hp, 20.0f, 1000.0f));
    lowPassCutoff.setTargetValue (limitCutoff (lp == unset ? initialLowPassHz
                                                           : curveLogRange (lp, 100.0f, 0.409f * (float) fs)));

    // The exponentials are recomputed only when attack, release or the rate changed.
    // coefficientRate starts at 0, so the first call at a real rate computes them.
    const auto attack = attackParam.load (std::memory_order_relaxed);
    const auto release = releaseParam.load (std::memory_order_relaxed);

    if (attack != attackValue || release != releaseValue || fs != coefficientRate)
    {
        attackValue = attack;
        releaseValue = release;
        coefficientRate = fs;
        // An unset knob gives coefficient 0, so the follower equals the rectified input. Otherwise
        // attack is 0.03 s plus 0.12 s scaled by curveExp20, and release is 0.08 s plus 0.92 s
        // scaled the same way.
        attackCoefficient = attack == unset ? 0.0f : followerCoefficient (0.03 + 0.12 * (double) curveExp20 (attack), fs);
        releaseCoefficient = release == unset ? 0.0f : followerCoefficient (0.08 + 0.92 * (double) curveExp20 (release), fs);
    }

    gainRamp.setTargetValue (gainParam.load (std::memory_order_relaxed));
    levelRamp.setTargetValue (levelParam.load (std::memory_order_relaxed));
}

void QvMod_EnvF::prepare (const juce::dsp::ProcessSpec& spec)
{
    processSpec = spec;
    sideChainBuffer.setSize (2, (int) spec.maximumBlockSize, false, false, true);

    // Gain and level glide over half a millisecond, which is 24 steps at 48 kHz.
    const auto rampSteps = (int) std::floor (spec.sampleRate * 0.0005);
    gainRamp.reset (rampSteps);
    levelRamp.reset (rampSteps);
    readParameters();
    // A prepare jumps gain and level to their targets instead of gliding from stale values.
    gainRamp.setCurrentAndTargetValue (gainRamp.getTargetValue());
    levelRamp.setCurrentAndTargetValue (levelRamp.getTargetValue());

    // The filters take the cutoffs where their ramps stand, designed for the new rate.
    designHighPass();
    designLowPass();
    reset();
}

void QvMod_EnvF::reset()
{
    sideChainBuffer.clear();
    followerLevel = 0.0f;
    highPassFilter.reset();
    lowPassFilter.reset();
}

void QvMod_EnvF::process (float* dest, const juce::dsp::ProcessContextReplacing<float>& audio,
                          float, bool, int numSamples) noexcept
{
    readParameters();
    // dest beyond the side-chain buffer's length is left unwritten.
    numSamples = juce::jmin (numSamples, sideChainBuffer.getNumSamples());
    const auto rampSteps = rampClock.stepsFor (numSamples);

    if (highPassCutoff.isSmoothing())
    {
        nextBlockValue (highPassCutoff, rampSteps);
        designHighPass();
    }

    if (lowPassCutoff.isSmoothing())
    {
        nextBlockValue (lowPassCutoff, rampSteps);
        designLowPass();
    }

    const auto& block = audio.getInputBlock();
    auto* side = sideChainBuffer.getWritePointer (1);
    auto* rectified = sideChainBuffer.getWritePointer (0);

    // Stereo is summed and scaled by 0.707. One channel, or more than two, uses channel 0; no
    // channels give silence.
    if (block.getNumChannels() == 2)
    {
        juce::FloatVectorOperations::add (side, block.getChannelPointer (0), block.getChannelPointer (1), numSamples);
        juce::FloatVectorOperations::multiply (side, 0.707f, numSamples);
    }
    else if (block.getNumChannels() > 0)
    {
        juce::FloatVectorOperations::copy (side, block.getChannelPointer (0), numSamples);
    }
    else
    {
        juce::FloatVectorOperations::clear (side, numSamples);
    }

    highPassFilter.processSamples (side, numSamples);
    lowPassFilter.processSamples (side, numSamples);
    // Channel 1 holds the filtered sum, and channel 0 holds its rectified copy, which the follower
    // reads.
    juce::FloatVectorOperations::abs (rectified, side, numSamples);

    auto y = followerLevel;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto r = rectified[i];
        const auto c = r > y ? attackCoefficient : releaseCoefficient;
        // One-pole step toward r: with c = 0.99, y = 0 and r = 1 the output rises to 0.01.
        y = r + (y - r) * c;
        dest[i] = y;
    }

    // Levels within 1e-8 of zero are flushed to 0, so a decay settles instead of lingering at tiny
    // values.
    followerLevel = std::abs (y) <= 1.0e-8f ? 0.0f : y;

    // A non-finite input must not leave the side chain poisoned for good.
    if (! std::isfinite (followerLevel))
        reset();

    // The gain and level ramps move per sample across the block, so a turned knob never steps what the
    // follower modulates at a block boundary.
    nextBlockSpan (gainRamp, rampSteps).multiply (dest, numSamples);
    // The clip sits between gain and level, so the output never exceeds the level ramp's value.
    juce::FloatVectorOperations::clip (dest, dest, 0.0f, 1.0f, numSamples);
    nextBlockSpan (levelRamp, rampSteps).multiply (dest, numSamples);

    if (publishFlag.exchange (false, std::memory_order_acq_rel))
    {
        // The display shows the block's peak, clamped to 0..1.
        const auto peak = juce::jlimit (0.0f, 1.0f, juce::FloatVectorOperations::findMaximum (dest, numSamples));

        // A slight jitter makes each publication a change, so the page redraws even at a steady level.
        publishDisplay ((double) (peak - random.nextFloat() * 0.00001f));
    }
}
