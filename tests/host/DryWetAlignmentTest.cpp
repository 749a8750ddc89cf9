// Dry/wet in the oversampled modes: the dry path carries the oversamplers' own phase, so a mix of an
// open filter with its dry signal does not comb near the top of the band, and dry/wet 0 keeps the input's
// level at every frequency.
#include "support/DryPath.h"
#include "support/ResponseMeasurement.h"

using namespace qvtest;

namespace
{
// The framework oversampler's own response, up and back down with nothing in between, from the
// impulse response of a fresh one.
Complex oversamplerPairResponse (double hz, double rate)
{
    constexpr int length = 4096;
    juce::dsp::Oversampling<float> pair (1, 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, false);
    pair.initProcessing (length);
    std::vector<float> impulse (length, 0.0f);
    impulse[0] = 1.0f;
    float* channels[] = { impulse.data() };
    juce::dsp::AudioBlock<float> block (channels, 1, length);
    pair.processSamplesUp (block);
    pair.processSamplesDown (block);

    Complex h;
    const auto w = juce::MathConstants<double>::twoPi * hz / rate;

    for (int n = 0; n < length; ++n)
        h += (double) impulse[(size_t) n] * std::polar (1.0, -w * n);

    return h;
}
} // namespace

TEST (DryWetAlignment, HalfDryHalfWetOfAnOpenStateVariableFilterIsFlat)
{
    // The second core at full cutoff passes the band flat (within 0.1 dB at 44.1 kHz), with the phase of
    // its oversampler and a little of its own; the first core's full cutoff lies lower.
    constexpr double rate = 44100.0;
    FilterHost host (rate);
    ASSERT_TRUE (host.loaded());
    host.set ("filt_mode", 0.0f);
    host.set ("svf_ftype", 1.0f);
    host.set ("filt_dw", 0.5f);
    host.settle();

    const auto gains = host.measure (logGrid (1000.0, 18000.0, 6));
    const auto reference = toDb (gains.front().left);

    for (const auto& g : gains)
    {
        EXPECT_NEAR (toDb (g.left), reference, 0.5) << g.hz << " Hz";
        EXPECT_NEAR (toDb (g.right), reference, 0.5) << g.hz << " Hz";
    }
}

TEST (DryWetAlignment, TheDryPathTakesTheOversamplersPhaseAtAFlatLevel)
{
    struct Case { const char* name; std::vector<std::pair<const char*, float>> settings; int passes; };

    const Case cases[] = {
        { "state-variable filter", { { "filt_mode", 0.0f } }, 1 },
        { "resonator", { { "filt_mode", 1.0f } }, 1 },
        { "dual, F1 and F2 in series", { { "filt_mode", 3.0f }, { "dual_f2_onoff", 1.0f } }, 2 },
        { "dual, F1 and F2 in parallel", { { "filt_mode", 3.0f }, { "dual_route", 1.0f }, { "dual_f2_onoff", 1.0f } }, 1 },
    };

    for (const auto rate : { 44100.0, 96000.0 })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.name) + " at " + juce::String (rate));
            FilterHost host (rate);
            ASSERT_TRUE (host.loaded());

            for (auto& [id, value] : c.settings)
                host.set (id, value);

            host.set ("filt_dw", 0.0f);
            host.settle();
            ASSERT_EQ (host.latency(), c.passes * oversamplerWholeLatency());

            const auto gains = host.measure (logGrid (200.0, 0.43 * rate, 3));

            for (const auto& g : gains)
            {
                const auto wet = std::pow (oversamplerPairResponse (g.hz, rate), c.passes);
                const auto dry = g.left / ampStageGain();
                EXPECT_NEAR (toDb (dry), 0.0, 0.01) << g.hz << " Hz";
                EXPECT_NEAR (std::arg (dry / wet) * 180.0 / juce::MathConstants<double>::pi, 0.0, 0.5) << g.hz << " Hz";
                EXPECT_NEAR (std::abs (g.right - g.left), 0.0, 1.0e-6) << g.hz << " Hz";
            }
        }
    }
}
