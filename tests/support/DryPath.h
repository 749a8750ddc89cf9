#pragma once

// What dry/wet 0 gives in every filter mode. In a mode whose wet signal passes the framework's 2x
// half-band polyphase IIR oversampler (up and back down) k times in a row, the dry path runs the input
// k times through the oversampler pair's direct-path allpass chain P, which carries the pair's phase with
// a flat magnitude, and delays it by the rest of the reported latency in whole samples: latency - k x (the
// oversampler's latency truncated). In a mode without oversampling it is the plain delay by the latency.
//
// P is designed here from the framework's half-band design with the oversampler's own figures for
// a 2x stage that is not of maximum quality (transition 0.06 and -70 dB up, 0.075 and -60 dB down) and
// run in double precision; DryWetAlignmentTest checks the plug-in's dry path against the framework's
// oversampler itself.
#include <gtest/gtest.h>
#include <juce_dsp/juce_dsp.h>

#include <complex>
#include <vector>

namespace qvtest
{
// The first-order allpass sections (a + z^-1) / (1 + a z^-1) of P, up-sampling filter first.
inline std::vector<double> oversamplerDirectPath()
{
    using Design = juce::dsp::FilterDesign<float>;
    std::vector<double> a;

    for (const auto& s : { Design::designIIRLowpassHalfBandPolyphaseAllpassMethod (0.06f, -70.0f),
                           Design::designIIRLowpassHalfBandPolyphaseAllpassMethod (0.075f, -60.0f) })
        for (auto* section : s.directPath)
            a.push_back ((double) section->coefficients[0]);

    return a;
}

// The framework oversampler's latency in whole samples, as the modes report it per pass.
inline int oversamplerWholeLatency()
{
    juce::dsp::Oversampling<float> reference (2, 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, false);
    return (int) reference.getLatencyInSamples();
}

// The dry path's response at a frequency: P^passes, then wholeDelay samples.
inline std::complex<double> alignedDryResponse (double hz, double rate, int passes, int wholeDelay)
{
    const auto z = std::polar (1.0, juce::MathConstants<double>::twoPi * hz / rate);
    std::complex<double> h = std::pow (z, -wholeDelay);

    for (int p = 0; p < passes; ++p)
        for (auto a : oversamplerDirectPath())
            h *= (a + 1.0 / z) / (1.0 + a / z);

    return h;
}

// The dry path applied to every channel of a signal that starts from silence.
inline juce::AudioBuffer<float> alignedDry (const juce::AudioBuffer<float>& input, int passes, int wholeDelay)
{
    const auto sections = oversamplerDirectPath();
    juce::AudioBuffer<float> out (input.getNumChannels(), input.getNumSamples());
    out.clear();

    for (int ch = 0; ch < input.getNumChannels(); ++ch)
    {
        std::vector<double> x (input.getReadPointer (ch), input.getReadPointer (ch) + input.getNumSamples());

        for (int p = 0; p < passes; ++p)
        {
            for (auto a : sections)
            {
                double v = 0.0;

                for (auto& sample : x)
                {
                    const auto y = a * sample + v;
                    v = sample - a * y;
                    sample = y;
                }
            }
        }

        for (int i = wholeDelay; i < input.getNumSamples(); ++i)
            out.setSample (ch, i, (float) x[(size_t) (i - wholeDelay)]);
    }

    return out;
}
// output = gain x (the dry path applied to input) on every channel, from sample `from` on: earlier samples
// may still hold what the dry path carried from before the input began.
inline void expectDryPath (const juce::AudioBuffer<float>& output, const juce::AudioBuffer<float>& input,
                           int latency, int passes, float gain, int from = 0)
{
    ASSERT_GE (latency, passes * oversamplerWholeLatency());
    ASSERT_EQ (output.getNumChannels(), input.getNumChannels());
    const auto expected = alignedDry (input, passes, latency - passes * oversamplerWholeLatency());

    for (int ch = 0; ch < input.getNumChannels(); ++ch)
        for (int i = juce::jmax (from, 0); i < juce::jmin (output.getNumSamples(), input.getNumSamples()); ++i)
            ASSERT_NEAR (output.getSample (ch, i), gain * expected.getSample (ch, i), 1.0e-5f)
                << "channel " << ch << ", sample " << i << ", latency " << latency << ", passes " << passes;
}
} // namespace qvtest
