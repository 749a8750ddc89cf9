/*
 * Glides a cutoff towards its target once per sample and runs a two-integrator band-pass in place
 * over at most two channels. The coefficients are redesigned from the glided cutoff at the start
 * of each 32-sample run. Until setSampleRate runs, inverseSampleRate is 0, so every cutoff maps to
 * w = 0.
 */
#include "FxBandPassFilter.h"

FxBandPassFilter::FxBandPassFilter()
{
    tangent.fill ([] (float w) { return std::tan (w); });
}

void FxBandPassFilter::setSampleRate (double rate) noexcept
{
    sampleRate = juce::jmax ((float) rate, 1000.0f);
    inverseSampleRate = 1.0f / sampleRate;
}

void FxBandPassFilter::setGlideTime (float x) noexcept
{
    // The two branches meet at 0.06 s at x = 0.5. x = 0 gives 0.015 s, x = 0.75 gives 0.42 x
    // 0.5^1.9 + 0.06, about 0.17 s, and x = 1 gives 0.48 s.
    if (x > 0.5f)
        glideSeconds = std::pow (2.0f * (x - 0.5f), 1.9f) * 0.42f + 0.06f;
    else if (x < 0.5f)
        glideSeconds = 2.0f * x * 0.045f + 0.015f;
    else
        glideSeconds = 0.06f;
}

void FxBandPassFilter::setCoefficients (float cutoffHz, float k) noexcept
{
    // At 48 kHz a 1 kHz cutoff gives w ≈ 0.0654. Every cutoff from fs / pi (about 15.3 kHz) upward
    // clamps to w = 1 and shares one design.
    const auto w = juce::jlimit (0.0f, 1.0f, juce::MathConstants<float>::pi * cutoffHz * inverseSampleRate);
    const auto g = tangent.lookup (w);
    // a is g / (1 + g (g + k)). b = -(g + k) a and c = g a pre-fold the remaining gains, so the
    // per-sample step in process needs only multiplies and adds.
    a = g / ((g + k) * g + 1.0f);
    b = (-g - k) * a;
    c = g * a;
}

void FxBandPassFilter::process (const juce::dsp::AudioBlock<float>& block, float targetCutoff, float k, int n) noexcept
{
    // This is ln 2 over the glide length in samples, so after glideSeconds x fs steps about half
    // the distance to the target remains. For example, 0.06 s at 48 kHz is 2880 samples, which
    // gives a step of about 0.00024.
    const auto glide = 0.6931472f / juce::jmax (glideSeconds * sampleRate, 1.0f);
    const auto damping = juce::jmax (k, 0.005f);
    const auto channels = juce::jmin ((int) block.getNumChannels(), 2);

    // Samples run in chunks of coefficientInterval; n = 100 runs as 32, 32, 32 and 4.
    for (int start = 0; start < n; start += coefficientInterval)
    {
        const auto length = juce::jmin (coefficientInterval, n - start);

        // The glide steps once per sample; the coefficients follow it at the first sample of each run.
        smoothedCutoff += (targetCutoff - smoothedCutoff) * glide;
        setCoefficients (smoothedCutoff, damping);

        // The rest of the run steps the cutoff without a redesign, so a block of n samples still
        // moves it n steps.
        for (int i = 1; i < length; ++i)
            smoothedCutoff += (targetCutoff - smoothedCutoff) * glide;

        currentCutoff = smoothedCutoff;

        for (int ch = 0; ch < channels; ++ch)
        {
            auto* x = block.getChannelPointer ((size_t) ch) + start;
            auto s1 = state[(size_t) ch][0], s2 = state[(size_t) ch][1];

            for (int i = 0; i < length; ++i)
            {
                const auto in = x[i];
                const auto u = b * s1 + a * (in - s2);
                const auto y = u + s1;
                const auto s1Old = s1;
                // This is the trapezoidal update: u + s1 is the output y, so the new first state
                // is 2y minus the old one.
                s1 = 2.0f * u + s1;
                // The bracket equals g times y, so the second state advances by 2 g y.
                s2 = 2.0f * ((in - s2) * c + a * s1Old) + s2;
                x[i] = y;
            }

            state[(size_t) ch] = { s1, s2 };
        }
    }

    // States within 1e-8 of zero are set to exactly zero after the block, so a fading tail reaches
    // silence.
    for (auto& channel : state)
        for (auto& s : channel)
            if (std::abs (s) <= 1.0e-8f)
                s = 0.0f;
}

void FxBandPassFilter::reset() noexcept
{
    state = {};
    // The next process call glides the cutoff up from 0 Hz.
    smoothedCutoff = 0.0f;
}
