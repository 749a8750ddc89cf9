/*
 * Implements the smoother as two cascaded one-pole stages that share one coefficient. setup fixes
 * its base at 2 Hz, and process raises it per sample with the previous gap between the stages.
 */
#include "DynamicSmoother.h"

void DynamicSmoother::setup (double newSampleRate) noexcept
{
    sampleRate = (float) newSampleRate;
    // This is tan (pi f / rate) with f = 2 Hz. At 44100 Hz, t is about 1.42e-4, so the base
    // coefficient is about 2.85e-4.
    const auto t = std::tan (juce::MathConstants<float>::pi * 2.0f / sampleRate);
    baseCoefficient = 2.0f * t / (1.0f + t);
    sensitivity = 0.012f;
}

void DynamicSmoother::reset() noexcept
{
    low1Prev = low2Prev = bandPrev = low1 = low2 = 0.0f;
}

void DynamicSmoother::process (float* values, int count) noexcept
{
    if (values == nullptr)
        return;

    for (int i = 0; i < count; ++i)
    {
        low1Prev = low1;
        low2Prev = low2;
        bandPrev = low1Prev - low2Prev;
        // Capped at 1, so a large jump is followed within a single sample.
        const auto g = juce::jmin (1.0f, baseCoefficient + sensitivity * std::abs (bandPrev));
        low1 = low1Prev + g * (values[i] - low1Prev);
        low2 = low2Prev + g * (low1 - low2Prev);
        values[i] = low2;
    }
}
