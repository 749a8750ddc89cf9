#include "TptFilterSection.h"

namespace
{
float prewarped (double sampleRate, float hz) noexcept
{
    return (float) std::tan (juce::MathConstants<double>::pi * (double) hz / sampleRate);
}

// The square root of a shelf's or peak's gain factor (the cookbook's A), kept off 0 where the shelves'
// pole frequency would leave the band.
float amplitudeOf (float gainFactor) noexcept
{
    return std::sqrt (juce::jmax (1.0e-8f, gainFactor));
}

void flush (float& s) noexcept
{
    if (std::abs (s) <= 1.0e-8f)
        s = 0.0f;
}
} // namespace

float TptFilterSection::clampCorner (double sampleRate, float hz) noexcept
{
    return juce::jlimit (1.0f, (float) (sampleRate * 0.45), hz);
}

TptFilterSection::Design TptFilterSection::firstOrderLowPass (double sampleRate, float hz) noexcept
{
    Design d;
    d.g = prewarped (sampleRate, clampCorner (sampleRate, hz));
    d.input = 0.0f;
    d.low = 1.0f;
    return d;
}

TptFilterSection::Design TptFilterSection::firstOrderHighPass (double sampleRate, float hz) noexcept
{
    // The input less the low-pass: (1 - z^-1) over the low-pass's denominator, the bilinear high-pass.
    Design d;
    d.g = prewarped (sampleRate, clampCorner (sampleRate, hz));
    d.input = 1.0f;
    d.low = -1.0f;
    return d;
}

// The second-order designs are H(s) = (a s^2 + b s + c) / (s^2 + k s + 1), s scaled to the pole frequency,
// mixed from the core's outputs as a x input + (b - a k) x band + (c - a) x low.

TptFilterSection::Design TptFilterSection::peak (double sampleRate, float hz, float q, float gainFactor) noexcept
{
    // (s^2 + s A/Q + 1) / (s^2 + s / (A Q) + 1).
    const auto a = amplitudeOf (gainFactor);
    Design d;
    d.firstOrder = false;
    d.g = prewarped (sampleRate, juce::jmax (2.0f, clampCorner (sampleRate, hz)));
    d.k = 1.0f / (q * a);
    d.input = 1.0f;
    d.band = d.k * (a * a - 1.0f);
    d.low = 0.0f;
    return d;
}

TptFilterSection::Design TptFilterSection::lowShelf (double sampleRate, float hz, float q, float gainFactor) noexcept
{
    // A (s^2 + s sqrt(A)/Q + A) / (A s^2 + s sqrt(A)/Q + 1): its poles sit at 1 / sqrt(A) of the corner.
    const auto a = amplitudeOf (gainFactor);
    Design d;
    d.firstOrder = false;
    d.g = prewarped (sampleRate, juce::jmax (2.0f, clampCorner (sampleRate, hz))) / std::sqrt (a);
    d.k = 1.0f / q;
    d.input = 1.0f;
    d.band = d.k * (a - 1.0f);
    d.low = a * a - 1.0f;
    return d;
}

TptFilterSection::Design TptFilterSection::highShelf (double sampleRate, float hz, float q, float gainFactor) noexcept
{
    // A (A s^2 + s sqrt(A)/Q + 1) / (s^2 + s sqrt(A)/Q + A): its poles sit at sqrt(A) times the corner.
    const auto a = amplitudeOf (gainFactor);
    Design d;
    d.firstOrder = false;
    d.g = prewarped (sampleRate, juce::jmax (2.0f, clampCorner (sampleRate, hz))) * std::sqrt (a);
    d.k = 1.0f / q;
    d.input = a * a;
    d.band = d.k * a * (1.0f - a);
    d.low = 1.0f - a * a;
    return d;
}

TptFilterSection::Coefficients TptFilterSection::coefficientsOf (const Design& d) noexcept
{
    Coefficients c;
    c.firstOrder = d.firstOrder;
    c.input = d.input;
    c.band = d.band;
    c.low = d.low;

    if (d.firstOrder)
    {
        c.a1 = d.g / (1.0f + d.g);
    }
    else
    {
        c.a1 = 1.0f / (1.0f + d.g * (d.g + d.k));
        c.a2 = d.g * c.a1;
        c.a3 = d.g * c.a2;
    }

    return c;
}

TptFilterSection::Coefficients TptFilterSection::between (const Design& from, const Design& to, float t) noexcept
{
    const auto lerp = [t] (float a, float b) { return a + (b - a) * t; };
    Design d;
    d.firstOrder = to.firstOrder;
    d.g = lerp (from.g, to.g);
    d.k = lerp (from.k, to.k);
    d.input = lerp (from.input, to.input);
    d.band = lerp (from.band, to.band);
    d.low = lerp (from.low, to.low);
    return coefficientsOf (d);
}

void TptFilterSection::setDesign (const Design& design) noexcept
{
    if (takeNextAtOnce || design.firstOrder != current.firstOrder)
    {
        jumpToDesign (design);
        return;
    }

    if (design == target)
        return;

    // A glide that has not run yet starts from where the section stands.
    target = design;
    gliding = target != current;

    if (! gliding)
        coefficients = coefficientsOf (target);
}

void TptFilterSection::jumpToDesign (const Design& design) noexcept
{
    current = target = design;
    coefficients = coefficientsOf (design);
    gliding = false;
}

void TptFilterSection::process (float* const* channels, int numChannels, int numSamples) noexcept
{
    if (numSamples <= 0)
        return;

    takeNextAtOnce = false;

    if (gliding)
    {
        const auto from = current;
        Coefficients c;
        run ([&] (int i) -> const Coefficients& { c = between (from, target, (float) (i + 1) / (float) numSamples); return c; },
             state, channels, numChannels, numSamples);
        finishGlide();
    }
    else if (coefficients.firstOrder)
    {
        runSteady<1, 1> (coefficients, state, nullptr, nullptr, channels, numChannels, numSamples);
    }
    else if (coefficients.input == 1.0f && coefficients.low == 0.0f)
    {
        runSteady<3, 3> (coefficients, state, nullptr, nullptr, channels, numChannels, numSamples);
    }
    else
    {
        runSteady<2, 2> (coefficients, state, nullptr, nullptr, channels, numChannels, numSamples);
    }

    flushDenormals();
}

void TptFilterSection::processCascade (TptFilterSection& first, TptFilterSection& second, float* const* channels,
                                       int numChannels, int numSamples) noexcept
{
    if (numSamples <= 0)
        return;

    // While either glides, each runs over the block on its own; at rest they run in one loop.
    if (first.gliding || second.gliding)
    {
        first.process (channels, numChannels, numSamples);
        second.process (channels, numChannels, numSamples);
        return;
    }

    first.takeNextAtOnce = second.takeNextAtOnce = false;
    const auto& f = first.coefficients;
    const auto& g = second.coefficients;

    if (f.firstOrder && g.firstOrder)
        runSteady<1, 1> (f, first.state, &g, &second.state, channels, numChannels, numSamples);
    else if (f.firstOrder)
        runSteady<1, 2> (f, first.state, &g, &second.state, channels, numChannels, numSamples);
    else if (g.firstOrder)
        runSteady<2, 1> (f, first.state, &g, &second.state, channels, numChannels, numSamples);
    else
        runSteady<2, 2> (f, first.state, &g, &second.state, channels, numChannels, numSamples);

    first.flushDenormals();
    second.flushDenormals();
}

void TptFilterSection::reset() noexcept
{
    for (auto& s : state)
        s = {};

    if (gliding)
        finishGlide();

    takeNextAtOnce = true;
}

void TptFilterSection::flushDenormals() noexcept
{
    for (auto& channel : state)
        for (auto& s : channel)
            flush (s);
}
