#include "FilterModeRig.h"
#include "filters/QvTarvex_FilterModeEngine_Dual.h"
#include "filters/QvTarvex_FilterModeEngine_Reso.h"
#include "filters/QvTarvex_FilterModeEngine_SVF.h"
#include "filters/QvTarvex_FilterModeEngine_Vowel.h"
#include "filters/QvTarvex_FilterModeEngine_Xover.h"

#include "shared_dsp/ValueCurves.h"

#include <complex>

namespace
{
// What the framework's 2x half-band polyphase IIR oversampler reports, in whole samples.
int frameworkLatency()
{
    juce::dsp::Oversampling<float> reference (2, 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, false);
    return (int) reference.getLatencyInSamples();
}

// The delay a mode gives an impulse, as the position of its largest output sample.
int impulseDelay (QvTarvex_FilterMode_Base& mode)
{
    juce::AudioBuffer<float> audio (2, 64), modSource (2, 65);
    audio.clear();
    modSource.clear();
    audio.setSample (0, 0, 1.0f);
    audio.setSample (1, 0, 1.0f);
    juce::dsp::AudioBlock<float> block (audio);
    mode.process (juce::dsp::ProcessContextReplacing<float> (block), modSource, 0.0f, false, 64);

    int peak = 0;

    for (int i = 1; i < 64; ++i)
        if (std::abs (audio.getSample (0, i)) > std::abs (audio.getSample (0, peak)))
            peak = i;

    return peak;
}

// The delay in samples of the resonator's audio at the centre of its three bands (all at their default
// place), where a band-pass shifts no phase: what is left is the oversampler's delay.
double resonatorDelayAtCentre (double rate)
{
    qvtest::FilterModeRig rig (std::make_unique<QvTarvex_FilterModeEngine_Reso>(), "reso_", rate, 64);
    const auto hz = 2.0 * curveLogRange (0.5f, 32.0f, 18000.0f);
    const auto w = juce::MathConstants<double>::twoPi * hz / rate;
    const auto length = (int) rate;
    juce::AudioBuffer<float> audio (2, length);

    for (int i = 0; i < length; ++i)
        for (int ch = 0; ch < 2; ++ch)
            audio.setSample (ch, i, 0.1f * (float) std::sin (w * i));

    rig.run (audio, 64);

    // The phase of the output against the input over the second half, by a single-bin DFT.
    std::complex<double> out;

    for (int i = length / 2; i < length; ++i)
        out += (double) audio.getSample (0, i) * std::polar (1.0, -w * i);

    return -std::arg (out * std::polar (1.0, juce::MathConstants<double>::halfPi)) / w;
}
} // namespace

TEST (FilterModeLatency, OversampledModesReportTheFrameworkOversamplersLatency)
{
    const auto l = frameworkLatency();
    ASSERT_GT (l, 0);

    QvTarvex_FilterModeEngine_SVF svf;
    QvTarvex_FilterModeEngine_Reso reso;
    QvTarvex_FilterModeEngine_Xover xover;
    QvTarvex_FilterModeEngine_Vowel vowel;
    QvTarvex_FilterModeEngine_Dual dual;

    for (QvTarvex_FilterMode_Base* mode : { (QvTarvex_FilterMode_Base*) &svf, (QvTarvex_FilterMode_Base*) &reso,
                                            (QvTarvex_FilterMode_Base*) &xover, (QvTarvex_FilterMode_Base*) &vowel,
                                            (QvTarvex_FilterMode_Base*) &dual })
        mode->prepare ({ 48000.0, 64, 2 });

    EXPECT_EQ (svf.getLatencySamples(), l);
    EXPECT_EQ (reso.getLatencySamples(), l);
    EXPECT_EQ (xover.getLatencySamples(), 0);
    EXPECT_EQ (vowel.getLatencySamples(), 0);

    // The oversampled modes' audio is late by about their reported latency (the framework's figure has
    // a fractional part that the report truncates).
    EXPECT_NEAR (resonatorDelayAtCentre (48000.0), l, 1);

    // With every band bypassed the crossover is an allpass whose impulse response peaks at once.
    for (auto* id : { "xover_low_byp", "xover_mid_byp", "xover_high_byp" })
        xover.parameterChanged (id, 1.0f);

    EXPECT_EQ (impulseDelay (xover), 0);

    struct DualCase { float route, f1, f2; int units; };

    for (const auto c : { DualCase { 0, 1, 0, 1 }, DualCase { 0, 1, 1, 2 }, DualCase { 0, 0, 0, 0 },
                          DualCase { 1, 1, 1, 1 }, DualCase { 1, 0, 1, 1 }, DualCase { 1, 0, 0, 0 } })
    {
        dual.parameterChanged ("dual_route", c.route);
        dual.parameterChanged ("dual_f1_onoff", c.f1);
        dual.parameterChanged ("dual_f2_onoff", c.f2);
        EXPECT_EQ (dual.getLatencySamples(), c.units * l) << c.route << " " << c.f1 << " " << c.f2;
    }
}
