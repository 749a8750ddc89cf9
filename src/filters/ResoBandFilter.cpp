/*
 * Runs a stereo band-pass whose normalised centre glides towards knob plus modulation. prepare
 * stores the host rate, held to at least 1 kHz, and clears the state. process steps the glide per
 * oversampled sample, retunes through setCoefficients and ticks both channels. The glide position
 * carries between blocks in cutoffGlide, and reset returns it to 0.
 */
#include "ResoBandFilter.h"
#include "shared_dsp/ValueCurves.h"

void ResoBandFilter::prepare (double hostRate) noexcept
{
    sampleRate = juce::jmax (1000.0f, (float) hostRate);
    reset();
}

void ResoBandFilter::reset() noexcept
{
    cutoffGlide = 0.0f;
    filter.clear();
}

float ResoBandFilter::glideTimeFor (float value) noexcept
{
    // The upper branch follows a 1.9 power, so 0.75 gives about 0.268 x 0.495 + 0.033, roughly
    // 0.166 s.
    if (value > 0.5f)
        return std::pow ((value - 0.5f) * 2.0f, 1.9f) * 0.495f + 0.033f;

    if (value < 0.5f)
        return 2.0f * value * 0.02475f + 0.00825f;

    return 0.033f;
}

void ResoBandFilter::setGlideTime (float value) noexcept
{
    glideTime = glideTimeFor (value);
}

void ResoBandFilter::setCoefficients (float normalisedCutoff, float damping) noexcept
{
    k = 2.0f - 2.0f * damping;
    const auto hz = curveLogRange (normalisedCutoff, 32.0f, 18000.0f);
    // The gain argument is held to 0..1; at 44.1 kHz a 1000 Hz centre gives 1000 x pi / 44100,
    // about 0.071.
    filter.setCoefficients (juce::jlimit (0.0f, 1.0f, hz * juce::MathConstants<float>::pi / sampleRate), k);
}

void ResoBandFilter::process (const juce::dsp::AudioBlock<const float>& input, const juce::dsp::AudioBlock<float>& output,
                              const float* modulation, BlockRampSpan resonance, int count) noexcept
{
    count = juce::jmin (count, (int) input.getNumSamples(), (int) output.getNumSamples());

    if (count <= 0 || modulation == nullptr || input.getNumChannels() < 2 || output.getNumChannels() < 2)
        return;

    const auto dampingOf = [] (float r) { return 0.1f + 0.89199996f * std::sqrt (r); };
    const auto l = dampingOf (resonance.end);
    const auto moving = ! resonance.isFlat();
    const auto lStart = moving ? dampingOf (resonance.start) : l;
    // This is ln 2 over the glide length in samples, so the gap roughly halves in that many
    // samples: 44100 x 1 x 0.033 is about 1455 samples, a coefficient near 0.00048.
    glideCoefficient = 0.693147f / juce::jmax (sampleRate * smoothingRateFactor * glideTime, 1.0f);

    const auto* inLeft = input.getChannelPointer (0);
    const auto* inRight = input.getChannelPointer (1);
    auto* outLeft = output.getChannelPointer (0);
    auto* outRight = output.getChannelPointer (1);
    const auto base = cutoff;
    auto glide = cutoffGlide;

    // The coefficients follow the glide at samples 0, 32, 64, ... of the block.
    for (int chunk = 0; chunk < count; chunk += 32)
    {
        const auto end = juce::jmin (count, chunk + 32);

        for (int j = chunk; j < end; ++j)
        {
            // Two oversampled samples share each host-rate modulation value (j >> 1).
            glide += (juce::jlimit (0.0f, 1.0f, base + modulation[j >> 1]) - glide) * glideCoefficient;

            // A moving resonance retunes at every sample, its damping gliding across the block.
            if (moving)
                setCoefficients (glide, lStart + (l - lStart) * resonance.progress (j, count));
            else if (j == chunk)
                setCoefficients (glide, l);

            // Both inputs are read before either output is written, since output may be the input
            // block.
            const auto left = inLeft[j], right = inRight[j];
            outLeft[j] = filter.tick (0, left);
            outRight[j] = filter.tick (1, right);
        }
    }

    cutoffGlide = glide;
    filter.flush();
}
