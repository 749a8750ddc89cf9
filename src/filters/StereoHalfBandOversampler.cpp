/*
 * Two-times oversampling with polyphase all-pass paths. design gathers the framework's all-pass
 * coefficients into one array, direct path first, and the constructor sizes one state per section
 * and channel. processSamplesUp sends every input sample through both paths into the even and odd
 * samples of the internal buffer. processSamplesDown feeds even samples to the direct path and odd
 * ones to the delayed path, then averages the two. initProcessing must run first, since the buffer
 * size caps the samples a block handles; channels go in pairs, and an odd last channel runs alone.
 */
#include "StereoHalfBandOversampler.h"

namespace
{
// One sample through a cascade of all-pass sections for the two channels of a pair, in the framework's
// order of operations; states holds the pair's two states per section.
inline void allPassPair (const float* coefficients, int first, int last, float* states, int stride,
                         float& left, float& right) noexcept
{
    for (int n = first; n < last; ++n)
    {
        const auto alpha = coefficients[n];
        // States are section-major, so stride is the channel count, and the caller's pointer
        // already sits at the pair's first channel.
        auto* s = states + n * stride;
        const auto outLeft = alpha * left + s[0];
        const auto outRight = alpha * right + s[1];
        s[0] = left - alpha * outLeft;
        s[1] = right - alpha * outRight;
        left = outLeft;
        right = outRight;
    }
}

// This is the single-channel form for an odd last channel: each section outputs alpha x input plus
// its state, then stores input minus alpha x output.
inline float allPassOne (const float* coefficients, int first, int last, float* states, int stride, float x) noexcept
{
    for (int n = first; n < last; ++n)
    {
        const auto alpha = coefficients[n];
        auto& s = states[n * stride];
        const auto out = alpha * x + s;
        s = x - alpha * out;
        x = out;
    }

    return x;
}
} // namespace

void StereoHalfBandOversampler::Filter::design (float transitionWidth, float stopbandDb)
{
    const auto structure = juce::dsp::FilterDesign<float>::designIIRLowpassHalfBandPolyphaseAllpassMethod (transitionWidth, stopbandDb);
    coefficients.clear();

    for (int i = 0; i < structure.directPath.size(); ++i)
        coefficients.push_back (structure.directPath.getObjectPointer (i)->coefficients[0]);

    // The delayed path's first element is the delay itself.
    for (int i = 1; i < structure.delayedPath.size(); ++i)
        coefficients.push_back (structure.delayedPath.getObjectPointer (i)->coefficients[0]);

    const auto total = (int) coefficients.size();
    // The first total - total / 2 coefficients run as the direct path: 5 coefficients give 3
    // direct and 2 delayed sections.
    directSections = total - total / 2;
}

void StereoHalfBandOversampler::Filter::snapStates() noexcept
{
    for (auto& s : states)
        juce::dsp::util::snapToZero (s);
}

StereoHalfBandOversampler::StereoHalfBandOversampler (int channels, bool isMaxQuality)
    : numChannels (juce::jmax (1, channels))
{
    // The framework's settings for the first (here the only) stage.
    up.design ((isMaxQuality ? 0.10f : 0.12f) * 0.5f, isMaxQuality ? -90.0f : -70.0f);
    down.design ((isMaxQuality ? 0.12f : 0.15f) * 0.5f, isMaxQuality ? -75.0f : -60.0f);

    for (auto* filter : { &up, &down })
        filter->states.assign (filter->coefficients.size() * (size_t) numChannels, 0.0f);

    // Each channel keeps one delayed-path output, the half-sample offset the downsampler's average
    // needs.
    downDelay.assign ((size_t) numChannels, 0.0f);

    // A framework oversampler with the same settings is built only to read its latency.
    const juce::dsp::Oversampling<float> framework ((size_t) numChannels, 1,
                                                    juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, isMaxQuality, false);
    latency = framework.getLatencyInSamples();
}

void StereoHalfBandOversampler::initProcessing (int maxSamples)
{
    // The buffer holds twice the host block, at least 2 samples, and avoidReallocating keeps an
    // already large enough allocation.
    buffer.setSize (numChannels, 2 * juce::jmax (1, maxSamples), false, false, true);
    reset();
}

void StereoHalfBandOversampler::reset() noexcept
{
    for (auto* filter : { &up, &down })
        std::fill (filter->states.begin(), filter->states.end(), 0.0f);

    std::fill (downDelay.begin(), downDelay.end(), 0.0f);
    buffer.clear();
}

juce::dsp::AudioBlock<float> StereoHalfBandOversampler::processSamplesUp (const juce::dsp::AudioBlock<const float>& input) noexcept
{
    const auto channels = juce::jmin ((int) input.getNumChannels(), numChannels);
    // Samples beyond half the buffer are dropped, so a block longer than the size given to
    // initProcessing is cut short.
    const auto n = juce::jmin ((int) input.getNumSamples(), buffer.getNumSamples() / 2);
    const auto* c = up.coefficients.data();
    const auto sections = (int) up.coefficients.size();
    const auto direct = up.directSections;

    for (int ch = 0; ch < channels; ch += 2)
    {
        auto* states = up.states.data() + ch;

        if (ch + 1 < channels)
        {
            const auto* inLeft = input.getChannelPointer ((size_t) ch);
            const auto* inRight = input.getChannelPointer ((size_t) ch + 1);
            auto* outLeft = buffer.getWritePointer (ch);
            auto* outRight = buffer.getWritePointer (ch + 1);

            for (int i = 0; i < n; ++i)
            {
                auto left = inLeft[i], right = inRight[i];
                allPassPair (c, 0, direct, states, numChannels, left, right);
                outLeft[2 * i] = left;
                outRight[2 * i] = right;

                // The direct path overwrote left and right, so the delayed path takes the input
                // sample afresh.
                left = inLeft[i];
                right = inRight[i];
                allPassPair (c, direct, sections, states, numChannels, left, right);
                outLeft[2 * i + 1] = left;
                outRight[2 * i + 1] = right;
            }
        }
        else
        {
            const auto* in = input.getChannelPointer ((size_t) ch);
            auto* out = buffer.getWritePointer (ch);

            for (int i = 0; i < n; ++i)
            {
                out[2 * i] = allPassOne (c, 0, direct, states, numChannels, in[i]);
                out[2 * i + 1] = allPassOne (c, direct, sections, states, numChannels, in[i]);
            }
        }
    }

    up.snapStates();
    // Only the channels processed and the 2 x n samples written are exposed.
    return juce::dsp::AudioBlock<float> (buffer).getSubsetChannelBlock (0, (size_t) channels).getSubBlock (0, (size_t) (2 * n));
}

void StereoHalfBandOversampler::processSamplesDown (juce::dsp::AudioBlock<float>& output) noexcept
{
    const auto channels = juce::jmin ((int) output.getNumChannels(), numChannels);
    const auto n = juce::jmin ((int) output.getNumSamples(), buffer.getNumSamples() / 2);
    const auto* c = down.coefficients.data();
    const auto sections = (int) down.coefficients.size();
    const auto direct = down.directSections;

    for (int ch = 0; ch < channels; ch += 2)
    {
        auto* states = down.states.data() + ch;

        if (ch + 1 < channels)
        {
            const auto* inLeft = buffer.getReadPointer (ch);
            const auto* inRight = buffer.getReadPointer (ch + 1);
            auto* outLeft = output.getChannelPointer ((size_t) ch);
            auto* outRight = output.getChannelPointer ((size_t) ch + 1);
            auto delayLeft = downDelay[(size_t) ch], delayRight = downDelay[(size_t) ch + 1];

            for (int i = 0; i < n; ++i)
            {
                auto left = inLeft[2 * i], right = inRight[2 * i];
                allPassPair (c, 0, direct, states, numChannels, left, right);
                // The direct path's output is held here, because the delayed path reuses left and
                // right.
                const auto directLeft = left, directRight = right;

                left = inLeft[2 * i + 1];
                right = inRight[2 * i + 1];
                allPassPair (c, direct, sections, states, numChannels, left, right);

                // Each output averages the direct path's current output with the delayed path's
                // output from the previous pair, carried across blocks in downDelay; after reset
                // that first delayed value is 0.
                outLeft[i] = (delayLeft + directLeft) * 0.5f;
                outRight[i] = (delayRight + directRight) * 0.5f;
                delayLeft = left;
                delayRight = right;
            }

            downDelay[(size_t) ch] = delayLeft;
            downDelay[(size_t) ch + 1] = delayRight;
        }
        else
        {
            const auto* in = buffer.getReadPointer (ch);
            auto* out = output.getChannelPointer ((size_t) ch);
            auto delay = downDelay[(size_t) ch];

            for (int i = 0; i < n; ++i)
            {
                const auto directOut = allPassOne (c, 0, direct, states, numChannels, in[2 * i]);
                const auto delayedOut = allPassOne (c, direct, sections, states, numChannels, in[2 * i + 1]);
                out[i] = (delay + directOut) * 0.5f;
                delay = delayedOut;
            }

            downDelay[(size_t) ch] = delay;
        }
    }

    // Near-zero states are flushed once per block, after all channels have run.
    down.snapStates();
}
