/*
 * Sets up and moves one split point's coefficients. Construction and prepare snap the frequency
 * ramp and both gains to the ramp's target. advance moves the ramp once per block and arms a glide
 * from the gain now in use, so it must run before that block's glide and tick calls.
 */
#include "CrossoverSection.h"
#include "shared_dsp/BlockRamp.h"

CrossoverSection::CrossoverSection()
{
    // 35 steps at 44.1 kHz, until prepare gives the real rate.
    frequency.reset ((int) std::floor (44100.0 * 0.0008));
    frequency.setCurrentAndTargetValue (1000.0f);
    updateCoefficients();
    jumpToRampValue();
}

void CrossoverSection::prepare (double sampleRate) noexcept
{
    inverseRate = 1.0f / juce::jmax (1000.0f, (float) sampleRate);
    frequency.reset ((int) std::floor (sampleRate * 0.0008));
    // Keeps the target but drops any ramp in progress.
    frequency.setCurrentAndTargetValue (frequency.getTargetValue());
    updateCoefficients();
    jumpToRampValue();
    reset();
}

void CrossoverSection::reset() noexcept
{
    for (int ch = 0; ch < 2; ++ch)
        allpassState[ch] = lowState1[ch] = lowState2[ch] = 0.0f;
}

void CrossoverSection::advance (float frequencyHz, int steps) noexcept
{
    if (frequencyHz != frequency.getTargetValue())
        frequency.setTargetValue (frequencyHz);

    // A glide that no block ran ends where it was going.
    if (gliding)
        jumpToRampValue();

    if (frequency.isSmoothing())
    {
        // The new glide starts from the gain in use now, where the last block ended.
        glideFrom = gain;
        nextBlockValue (frequency, steps);
        updateCoefficients();
        gliding = glideFrom != lowpassGain;

        if (! gliding)
            gain = lowpassGain;
    }
}

void CrossoverSection::updateCoefficients() noexcept
{
    constexpr auto pi = juce::MathConstants<float>::pi;
    const auto f = juce::jmin (frequency.getCurrentValue(), 0.45f / inverseRate);
    omega = (f + f) * pi * inverseRate;

    const auto s = juce::dsp::FastMathApproximations::sin (omega);
    const auto c = juce::dsp::FastMathApproximations::cos (omega);

    if (std::abs (c) > 1.0e-3f)
    {
        // For example, 1 kHz at 44.1 kHz gives a ≈ -0.867 and G ≈ 0.067.
        allpassCoefficient = (s - 1.0f) / c;
    }
    else
    {
        const auto t = std::tan (0.5f * omega);
        allpassCoefficient = (t - 1.0f) / (t + 1.0f);
    }

    lowpassGain = (allpassCoefficient + 1.0f) * 0.5f;
}

void CrossoverSection::jumpToRampValue() noexcept
{
    gain = glideFrom = lowpassGain;
    gliding = false;
}

void CrossoverSection::flush() noexcept
{
    // Zeroes states at or below 1e-8 in magnitude.
    for (auto* states : { allpassState, lowState1, lowState2 })
        for (int ch = 0; ch < 2; ++ch)
            if (std::abs (states[ch]) <= 1.0e-8f)
                states[ch] = 0.0f;
}
