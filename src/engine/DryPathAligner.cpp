/*
 * Builds the allpass chain P from the framework's own half-band filter designs and runs it as
 * first-order sections, each pass and channel on its own row of state. The constructor collects
 * the direct-path coefficients of the up-sampling design and then the down-sampling one. process
 * sends every sample through all sections in that order, so resetPasses and the pass range let
 * passes be cleared or skipped without touching the others.
 */
#include "DryPathAligner.h"

DryPathAligner::DryPathAligner()
{
    using Design = juce::dsp::FilterDesign<float>;

    // Up-sampling sections come first, then down-sampling ones; any past maxSections are left out.
    for (const auto& structure : { Design::designIIRLowpassHalfBandPolyphaseAllpassMethod (upTransitionWidth, upStopbandDb),
                                   Design::designIIRLowpassHalfBandPolyphaseAllpassMethod (downTransitionWidth, downStopbandDb) })
    {
        // Each direct-path section is the first-order allpass (a + z^-1) / (1 + a z^-1), its coefficient
        // stored first, as the oversampler reads it.
        for (auto* section : structure.directPath)
            if (numSections < maxSections)
                coefficients[(size_t) numSections++] = section->coefficients[0];
    }
}

void DryPathAligner::reset() noexcept
{
    resetPasses (0, maxPasses);
}

void DryPathAligner::resetPasses (int firstPass, int endPass) noexcept
{
    // Both ends are clamped, so passes outside 0 to maxPasses are ignored and firstPass >= endPass
    // clears nothing.
    for (int p = juce::jmax (0, firstPass); p < juce::jmin (maxPasses, endPass); ++p)
        for (auto& channel : state[p])
            std::fill (std::begin (channel), std::end (channel), 0.0f);
}

void DryPathAligner::process (juce::dsp::AudioBlock<float>& block, int firstPass, int endPass, int numSamples) noexcept
{
    endPass = juce::jlimit (0, maxPasses, endPass);
    // Samples past the block's end and channels past maxChannels are left untouched.
    numSamples = juce::jmin (numSamples, (int) block.getNumSamples());
    const auto channels = juce::jmin (maxChannels, (int) block.getNumChannels());

    for (int p = juce::jmax (0, firstPass); p < endPass; ++p)
    {
        for (int ch = 0; ch < channels; ++ch)
        {
            auto* x = block.getChannelPointer ((size_t) ch);
            auto* v = state[p][ch];

            for (int i = 0; i < numSamples; ++i)
            {
                auto input = x[i];

                for (int n = 0; n < numSections; ++n)
                {
                    // Transposed direct form: y = a x + v and v = x - a y give Y (1 + a z^-1) = X
                    // (a + z^-1), the section's allpass.
                    const auto output = coefficients[(size_t) n] * input + v[n];
                    v[n] = input - coefficients[(size_t) n] * output;
                    input = output;
                }

                x[i] = input;
            }

            // Kept out of the denormal range between blocks, as the oversampler's sections are.
            for (int n = 0; n < numSections; ++n)
                if (std::abs (v[n]) < 1.0e-8f)
                    v[n] = 0.0f;
        }
    }
}
