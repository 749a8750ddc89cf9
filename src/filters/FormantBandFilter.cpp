/*
 * Runs one band-pass whose centre is smoothed per sample toward the block's target by a one-pole
 * step derived from the glide time. The filter's coefficients are refreshed at the first sample of
 * each 32-sample chunk. process cuts the counts to both blocks, picks a one- or two-channel loop
 * and flushes the filter at the end. smoothedFrequency carries the glide across blocks.
 */
#include "FormantBandFilter.h"

void FormantBandFilter::prepare (double rate) noexcept
{
    // A floor of 1000 Hz keeps inverseSampleRate and the glide coefficient finite for a zero or
    // negative rate.
    sampleRate = juce::jmax (1000.0f, (float) rate);
    inverseSampleRate = 1.0f / sampleRate;
    reset();
}

void FormantBandFilter::reset() noexcept
{
    smoothedFrequency = 0.0f;
    filter.clear();
}

float FormantBandFilter::glideTimeFor (float value) noexcept
{
    if (value > 0.5f)
        return 0.03f + 0.45f * std::pow (2.0f * value - 1.0f, 1.9f);

    if (value < 0.5f)
        return 0.0024f + 0.0276f * (2.0f * value);

    return 0.03f;
}

void FormantBandFilter::process (const juce::dsp::AudioBlock<const float>& input, const juce::dsp::AudioBlock<float>& output,
                                 float targetFrequency, float damping, int numSamples) noexcept
{
    numSamples = juce::jmin (numSamples, (int) input.getNumSamples(), (int) output.getNumSamples());
    const auto channels = juce::jmin ((size_t) 2, input.getNumChannels(), output.getNumChannels());

    if (numSamples <= 0 || channels == 0)
        return;

    // ln 2 over the glide in samples.
    glideCoefficient = 0.693147f / juce::jmax (glideTime.load() * sampleRate, 1.0f);

    if (channels == 2)
        processChannels<2> (input, output, targetFrequency, damping, numSamples);
    else
        processChannels<1> (input, output, targetFrequency, damping, numSamples);

    filter.flush();
}

template <size_t numChannels>
void FormantBandFilter::processChannels (const juce::dsp::AudioBlock<const float>& input,
                                         const juce::dsp::AudioBlock<float>& output,
                                         float targetFrequency, float damping, int numSamples) noexcept
{
    // Keeps the integrators off denormal numbers; the end-of-block flush clears what is left.
    constexpr auto stateBias = 1.0e-25f;
    // w is pi / rate, so frequency * w is pi f / rate, the normalised value passed to
    // setCoefficients.
    const auto w = juce::MathConstants<float>::pi * inverseSampleRate;
    auto frequency = smoothedFrequency;
    const float* in[numChannels];
    float* out[numChannels];

    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        in[ch] = input.getChannelPointer (ch);
        out[ch] = output.getChannelPointer (ch);
    }

    // The coefficients follow the glide at samples 0, 32, 64, ... of the block.
    for (int chunk = 0; chunk < numSamples; chunk += 32)
    {
        // The last chunk may be shorter. For 100 samples the chunks start at 0, 32, 64 and 96, and
        // the last one holds four samples.
        const auto end = juce::jmin (numSamples, chunk + 32);

        for (int i = chunk; i < end; ++i)
        {
            // With the default 15 ms at 44100 Hz the step is ln 2 / 661.5, so about 0.00105 of the
            // remaining distance is covered per sample.
            frequency += (targetFrequency - frequency) * glideCoefficient;

            // The coefficients take the frequency after this sample's glide step and are held for
            // the rest of the chunk.
            if (i == chunk)
                filter.setCoefficients (frequency * w, damping);

            for (size_t ch = 0; ch < numChannels; ++ch)
                out[ch][i] = filter.tick ((int) ch, in[ch][i], stateBias);
        }
    }

    // Written back so the next block's glide continues from here rather than restarting at 0 Hz.
    smoothedFrequency = frequency;
}
