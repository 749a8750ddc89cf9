/*
 * Designs first-order and shelving filters with the framework's array coefficients, normalised by
 * a0, and runs them in transposed direct form II. Each filter keeps one state pair per channel. A
 * single filter runs one channel at a time, while processCascade feeds each sample through two
 * filters in turn. States within 1e-8 of zero are flushed after each run.
 */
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
    // Any corner is held between 1 Hz and 0.45 fs, which is 19845 Hz at 44.1 kHz. A zero or
    // negative corner becomes 1 Hz.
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
    // The array holds b0, b1, a0, a1, so everything is divided by a0. b2 and a2 are set to 0, so
    // the second state gets no new input.
    const auto inv = 1.0f / c[2];
    b0 = c[0] * inv;
    b1 = c[1] * inv;
    b2 = 0.0f;
    a1 = c[3] * inv;
    a2 = 0.0f;
}

void FxIirFilter::setCoefficients (const std::array<float, 6>& c) noexcept
{
    // The array holds b0, b1, b2, a0, a1, a2, so everything is divided by a0.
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
    // channel must index state. The pair is copied into locals and written back after the loop.
    auto& s = state[(size_t) channel];
    auto s0 = s[0], s1 = s[1];

    for (int i = 0; i < n; ++i)
    {
        const auto x = data[i];
        // y is b0 x plus the first state. The states then carry the b1/a1 and b2/a2 terms one and
        // two samples ahead.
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
    // Channels beyond maxChannels are left untouched. n must not exceed the block's sample count.
    const auto channels = juce::jmin ((int) block.getNumChannels(), maxChannels);

    for (int ch = 0; ch < channels; ++ch)
        process (block.getChannelPointer ((size_t) ch), n, ch);
}

namespace
{
// One first- or second-order section step on its own state pair; Order 1 never touches s1.
template <int Order>
struct Section
{
    float b0, b1, b2, a1, a2;

    float step (float x, float& s0, float& s1) const noexcept
    {
        // The coefficients are copied into the section, so the loop reads locals rather than the
        // filters.
        const auto y = b0 * x + s0;

        if constexpr (Order == 1)
        {
            s0 = b1 * x - a1 * y;
        }
        else
        {
            s0 = b1 * x - a1 * y + s1;
            s1 = b2 * x - a2 * y;
        }

        return y;
    }
};

// states[stage][channel] points into the filters' own state pairs, so the results persist across
// blocks. A channel count other than 1 or 2 processes nothing.
template <int Order>
void runCascade (const Section<Order>& first, const Section<Order>& second, std::array<float, 2>* states[2][2],
                 float* const* channels, int numChannels, int n) noexcept
{
    if (numChannels == 2)
    {
        auto* left = channels[0];
        auto* right = channels[1];
        auto& l1 = *states[0][0];
        auto& l2 = *states[1][0];
        auto& r1 = *states[0][1];
        auto& r2 = *states[1][1];

        for (int i = 0; i < n; ++i)
        {
            // The left and right chains have no dependence on each other, so their recursions can
            // overlap.
            left[i] = second.step (first.step (left[i], l1[0], l1[1]), l2[0], l2[1]);
            right[i] = second.step (first.step (right[i], r1[0], r1[1]), r2[0], r2[1]);
        }
    }
    else if (numChannels == 1)
    {
        auto* x = channels[0];
        auto& s1 = *states[0][0];
        auto& s2 = *states[1][0];

        for (int i = 0; i < n; ++i)
            x[i] = second.step (first.step (x[i], s1[0], s1[1]), s2[0], s2[1]);
    }
}
} // namespace

void FxIirFilter::processCascade (std::array<FxIirFilter, 2>& filters, const juce::dsp::AudioBlock<float>& block, int n) noexcept
{
    const auto channels = juce::jmin ((int) block.getNumChannels(), maxChannels);
    float* data[2] { block.getChannelPointer (0), channels > 1 ? block.getChannelPointer (1) : nullptr };
    std::array<float, 2>* states[2][2] { { &filters[0].state[0], &filters[0].state[1] }, { &filters[1].state[0], &filters[1].state[1] } };
    const auto& f = filters[0];
    const auto& g = filters[1];

    // When both filters report first order, Order 1 skips the second-state arithmetic entirely.
    if (f.isFirstOrder() && g.isFirstOrder())
        runCascade<1> ({ f.b0, f.b1, 0.0f, f.a1, 0.0f }, { g.b0, g.b1, 0.0f, g.a1, 0.0f }, states, data, channels, n);
    else
        runCascade<2> ({ f.b0, f.b1, f.b2, f.a1, f.a2 }, { g.b0, g.b1, g.b2, g.a1, g.a2 }, states, data, channels, n);

    // Flushing runs once per block for both stages, not once per sample.
    for (auto& filter : filters)
        filter.flushDenormals();
}
