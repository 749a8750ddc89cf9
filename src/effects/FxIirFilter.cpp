#include "FxIirFilter.h"

namespace
{
using Designs = juce::dsp::IIR::ArrayCoefficients<float>;

void flush (float& s) noexcept
{
    if (std::abs (s) <= 1.0e-8f)
        s = 0.0f;
}
} // namespace

float FxIirFilter::clampCorner (double sampleRate, float hz) noexcept
{
    return juce::jlimit (1.0f, (float) (sampleRate * 0.45), hz);
}

void FxIirFilter::setFirstOrderLowPass (double sampleRate, float hz) noexcept
{
    setCoefficients (Designs::makeFirstOrderLowPass (sampleRate, clampCorner (sampleRate, hz)));
}

void FxIirFilter::setFirstOrderHighPass (double sampleRate, float hz) noexcept
{
    setCoefficients (Designs::makeFirstOrderHighPass (sampleRate, clampCorner (sampleRate, hz)));
}

void FxIirFilter::setLowShelf (double sampleRate, float hz, float q, float gainFactor) noexcept
{
    setCoefficients (Designs::makeLowShelf (sampleRate, clampCorner (sampleRate, hz), q, gainFactor));
}

void FxIirFilter::setHighShelf (double sampleRate, float hz, float q, float gainFactor) noexcept
{
    setCoefficients (Designs::makeHighShelf (sampleRate, clampCorner (sampleRate, hz), q, gainFactor));
}

void FxIirFilter::setCoefficients (const std::array<float, 4>& c) noexcept
{
    const auto inv = 1.0f / c[2];
    b0 = c[0] * inv;
    b1 = c[1] * inv;
    b2 = 0.0f;
    a1 = c[3] * inv;
    a2 = 0.0f;
}

void FxIirFilter::setCoefficients (const std::array<float, 6>& c) noexcept
{
    const auto inv = 1.0f / c[3];
    b0 = c[0] * inv;
    b1 = c[1] * inv;
    b2 = c[2] * inv;
    a1 = c[4] * inv;
    a2 = c[5] * inv;
}

void FxIirFilter::reset() noexcept
{
    for (auto& s : state)
        s = {};
}

void FxIirFilter::flushDenormals() noexcept
{
    for (auto& channel : state)
        for (auto& s : channel)
            flush (s);
}

void FxIirFilter::process (float* data, int n, int channel) noexcept
{
    auto& s = state[(size_t) channel];
    auto s0 = s[0], s1 = s[1];

    for (int i = 0; i < n; ++i)
    {
        const auto x = data[i];
        const auto y = b0 * x + s0;
        s0 = b1 * x - a1 * y + s1;
        s1 = b2 * x - a2 * y;
        data[i] = y;
    }

    s[0] = s0;
    s[1] = s1;
    flush (s[0]);
    flush (s[1]);
}

void FxIirFilter::process (const juce::dsp::AudioBlock<float>& block, int n) noexcept
{
    const auto channels = juce::jmin ((int) block.getNumChannels(), maxChannels);

    for (int ch = 0; ch < channels; ++ch)
        process (block.getChannelPointer ((size_t) ch), n, ch);
}
