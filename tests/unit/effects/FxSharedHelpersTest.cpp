// The pieces the effect units share: the delay line's reads and clearing, the one-pole low-pass, the
// gliding band-pass, the slot's small IIR sections, the mixing helpers, the saturation and the synced
// note lengths, each against numbers worked out from its formula.
#include "effects/FxBandPassFilter.h"
#include "effects/FxDelaySync.h"
#include "effects/FxIirFilter.h"
#include "effects/FxOnePoleLowPass.h"
#include "effects/qvFxLib_DelayFxBase.h"

#include <gtest/gtest.h>

#include <complex>

namespace
{
// A delay line with its protected reads opened for the test.
class LineProbe : public qvFxLib_DelayFxBase
{
public:
    LineProbe() : qvFxLib_DelayFxBase ({ 1.0, 0.0 }) {}

    void reset() noexcept override {}
    void prepare (const juce::dsp::ProcessSpec&) override {}
    void process (const juce::dsp::ProcessContextReplacing<float>&, FxSlotResources&) noexcept override {}
    void setParameter (int, float) noexcept override {}

    void bind (juce::AudioBuffer<float>& memory)
    {
        FxSharedMemory shared;
        shared.lineA = memory.getArrayOfWritePointers();
        shared.samplesA = memory.getNumSamples();
        shared.numChannels = 1;
        useSharedMemory (shared);
    }

    using qvFxLib_DelayFxBase::readAllpassInterpolated;
    using qvFxLib_DelayFxBase::splitDelay;
    using qvFxLib_DelayFxBase::startPtr;
    using qvFxLib_DelayFxBase::write;
    using qvFxLib_DelayFxBase::writePtr;
};

// Runs x through the line at a delay of `samples`; each read comes before the sample's write.
std::vector<float> throughLine (LineProbe& line, const std::vector<float>& x, float samples)
{
    int whole = 0;
    float coefficient = 0.0f, state = 0.0f;
    line.splitDelay (samples, whole, coefficient);
    std::vector<float> y;

    for (size_t n = 0; n < x.size(); ++n)
    {
        y.push_back (line.readAllpassInterpolated (0, whole, coefficient, state, (int) n));
        line.write (0, x[n]);
    }

    return y;
}

using Complex = std::complex<double>;

juce::AudioBuffer<float> noiseForBand (int samples)
{
    juce::AudioBuffer<float> b (2, samples);
    juce::Random random (11);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < samples; ++i)
            b.setSample (ch, i, random.nextFloat() - 0.5f);

    return b;
}

double sineGain (const std::function<float (float)>& filter, double hz, double rate)
{
    const auto n = (int) rate;
    double in = 0.0, out = 0.0;

    for (int i = 0; i < n; ++i)
    {
        const auto x = (float) std::sin (juce::MathConstants<double>::twoPi * hz * i / rate);
        const auto y = filter (x);

        if (i >= n / 2)
        {
            in += (double) x * x;
            out += (double) y * y;
        }
    }

    return std::sqrt (out / in);
}
juce::AudioBuffer<float> constantFor (int samples, float value)
{
    juce::AudioBuffer<float> b (2, samples);

    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (b.getWritePointer (ch), value, samples);

    return b;
}
} // namespace

TEST (FxDelayLine, AWholeSampleDelayIsExact)
{
    juce::AudioBuffer<float> memory (1, 101);
    LineProbe line;
    line.bind (memory);
    ASSERT_EQ (line.getDelayLength(), 100);

    // The impulse well after the clear, past the line's first 256 samples, which come in gradually.
    std::vector<float> impulse (360, 0.0f);
    impulse[300] = 1.0f;
    const auto y = throughLine (line, impulse, 10.0f);

    for (size_t n = 0; n < y.size(); ++n)
        EXPECT_EQ (y[n], n == 310 ? 1.0f : 0.0f) << n;
}

TEST (FxDelayLine, AFractionalDelayIsAFirstOrderAllpassWithCoefficientOneMinusTheFraction)
{
    juce::AudioBuffer<float> memory (1, 2001);
    LineProbe line;
    line.bind (memory);

    // y = c x[-d] + x[-d-1] - c y[-1] with c = 1 - f: at low frequencies a delay of d + (1 - c) / (1 + c).
    const auto f = 0.4f;
    const auto c = 1.0 - f;
    const auto rate = 1000.0, hz = 5.0;
    std::vector<float> x (2000);

    for (size_t n = 0; n < x.size(); ++n)
        x[n] = (float) std::sin (juce::MathConstants<double>::twoPi * hz * (double) n / rate);

    const auto y = throughLine (line, x, 20.0f + f);

    Complex in, out;

    for (size_t n = 1000; n < x.size(); ++n)
    {
        const auto w = std::polar (1.0, -juce::MathConstants<double>::twoPi * hz * (double) n / rate);
        in += (double) x[n] * w;
        out += (double) y[n] * w;
    }

    const auto delay = -std::arg (out / in) / (juce::MathConstants<double>::twoPi * hz / rate);
    EXPECT_NEAR (delay, 20.0 + (1.0 - c) / (1.0 + c), 0.01);
    EXPECT_NEAR (std::abs (out / in), 1.0, 1.0e-3);
}

TEST (FxDelayLine, AReadAtTheFirstSampleWrapsItsNeighbourToTheEndOfTheRing)
{
    juce::AudioBuffer<float> memory (1, 9);
    LineProbe line;
    line.bind (memory);
    ASSERT_EQ (line.getDelayLength(), 8);

    for (int i = 0; i < 8; ++i)
        memory.setSample (0, i, (float) (i + 1));

    line.writePtr[0] = line.startPtr[0] + 1;
    float state = 0.0f;

    // p = the first sample (1), q = the last one of the ring (8): 0.5 x 1 + 8 - 0.5 x 0 (long after a
    // clear).
    EXPECT_EQ (line.readAllpassInterpolated (0, 1, 0.5f, state, 1000), 8.5f);
    EXPECT_EQ (state, 8.5f);
}

TEST (FxDelayLine, WhatWasWrittenBeforeAClearReadsAsSilence)
{
    juce::AudioBuffer<float> memory (1, 101);

    for (int i = 0; i < memory.getNumSamples(); ++i)
        memory.setSample (0, i, 0.75f);   // what another unit left there

    LineProbe line;
    line.bind (memory);

    int whole = 0;
    float coefficient = 0.0f, state = 0.0f;
    line.splitDelay (10.0f, whole, coefficient);

    // Ten samples back nothing was written since the clear; from then on the line hands back what
    // was written here (0.25), the neighbour before the clear counting as 0 too. What was written first
    // comes in over 256 samples on the course t^2 (3 - 2 t), t = (k + 1) / 256 for the k-th sample.
    for (int n = 0; n < 300; ++n)
    {
        const auto t = std::min (1.0f, (float) (n - 10 + 1) / 256.0f);
        const auto expected = n < 10 ? 0.0f : 0.25f * t * t * (3.0f - 2.0f * t);
        EXPECT_NEAR (line.readAllpassInterpolated (0, whole, coefficient, state, n), expected, 1.0e-6f) << n;
        line.write (0, 0.25f);
    }
}

TEST (FxDelayLine, DelaysAreKeptInsideTheRing)
{
    juce::AudioBuffer<float> memory (1, 101);
    LineProbe line;
    line.bind (memory);

    int whole = 0;
    float coefficient = 0.0f;

    for (const auto samples : { -5.0f, 0.0f, 0.5f, 98.0f, 98.5f, 150.0f, 1.0e9f })
    {
        line.splitDelay (samples, whole, coefficient);
        EXPECT_GE (whole, 1) << samples;
        EXPECT_LE (whole, 98) << samples;
        EXPECT_GE (coefficient, 0.0f);
        EXPECT_LE (coefficient, 1.0f);
    }
}

TEST (FxOnePoleLowPass, StepResponseFollowsItsTopologyPreservingRecursion)
{
    FxOnePoleLowPass lp;
    lp.setup (44100.0, 100.0f);
    const auto t = std::tan (juce::MathConstants<double>::pi * 100.0 / 44100.0);
    const auto g = t / (t + 1.0);
    EXPECT_NEAR (lp.g, g, 1.0e-7);

    juce::AudioBuffer<float> step (2, 2000);

    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (step.getWritePointer (ch), 1.0f, 2000);

    lp.process (juce::dsp::AudioBlock<float> (step), 2000);

    // s' = s (1 - 2g) + 2g, y = s (1 - g) + g: y[n] = 1 - (1 - g) (1 - 2g)^n.
    for (const auto n : { 0, 1, 10, 100, 1000, 1999 })
        EXPECT_NEAR (step.getSample (1, n), 1.0 - (1.0 - g) * std::pow (1.0 - 2.0 * g, n), 2.0e-5) << n;
}

TEST (FxOnePoleLowPass, ASlowGlideReachesItsTarget)
{
    // 0.7 Hz at 192 kHz, the delay times' glide: from 0.3 s to 0.25 s it settles on the very float.
    FxOnePoleLowPass lp;
    lp.setup (192000.0, 0.7f);
    lp.state = { 0.3, 0.3 };
    juce::AudioBuffer<float> times (2, 192000);

    for (int second = 0; second < 5; ++second)
    {
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (times.getWritePointer (ch), 0.25f, times.getNumSamples());

        lp.process (juce::dsp::AudioBlock<float> (times), times.getNumSamples());
    }

    EXPECT_EQ (times.getSample (0, times.getNumSamples() - 1), 0.25f);
}

TEST (FxOnePoleLowPass, TheRateIsAtLeastOneKilohertz)
{
    FxOnePoleLowPass lp;
    lp.setup (10.0, 5.0f);
    EXPECT_EQ (lp.sampleRate, 1000.0f);
}

TEST (FxBandPassFilter, GlideTimesFollowTheirTwoCurves)
{
    FxBandPassFilter bp;
    struct Case { float x, seconds; };

    for (const auto c : { Case { 0.0f, 0.015f }, Case { 0.25f, 0.0375f }, Case { 0.5f, 0.06f },
                          Case { 0.75f, 0.06f + 0.42f * std::pow (0.5f, 1.9f) }, Case { 1.0f, 0.48f } })
    {
        bp.setGlideTime (c.x);
        EXPECT_NEAR (bp.glideSeconds, c.seconds, 1.0e-6f) << c.x;
    }
}

TEST (FxBandPassFilter, RespondsAsTheBilinearStateVariableBandPass)
{
    constexpr double rate = 44100.0;
    constexpr float centre = 1000.0f, k = 0.5f;
    const auto g = std::tan (juce::MathConstants<double>::pi * centre / rate);

    // H = g (1 - z^-2) / ((1 - z^-1)^2 + k g (1 - z^-2) + g^2 (1 + z^-1)^2); 1 / k at the centre.
    const auto expected = [&] (double hz)
    {
        const auto z1 = std::polar (1.0, -juce::MathConstants<double>::twoPi * hz / rate);
        const auto z2 = z1 * z1;
        return std::abs (g * (1.0 - z2) / ((1.0 - z1) * (1.0 - z1) + (double) k * g * (1.0 - z2) + g * g * (1.0 + z1) * (1.0 + z1)));
    };

    for (const auto hz : { 250.0, 1000.0, 4000.0 })
    {
        FxBandPassFilter bp;
        bp.setSampleRate (rate);
        bp.setGlideTime (0.0f);
        bp.reset();

        const auto gain = sineGain ([&] (float x)
        {
            float frame[2] = { x, x };
            float* channels[] = { frame, frame + 1 };
            bp.process (juce::dsp::AudioBlock<float> (channels, 2, 1), centre, k, 1);
            return frame[0];
        }, hz, rate);

        EXPECT_NEAR (20.0 * std::log10 (gain), 20.0 * std::log10 (expected (hz)), 0.05) << hz;
    }

    EXPECT_NEAR (expected (1000.0), 2.0, 1.0e-9);
}

TEST (FxBandPassFilter, TheCutoffGlidesHalfwayInTheGlideTime)
{
    constexpr double rate = 48000.0;
    FxBandPassFilter bp;
    bp.setSampleRate (rate);
    bp.setGlideTime (0.5f);   // 0.06 s
    bp.reset();

    juce::AudioBuffer<float> silence (2, (int) (rate * 0.06));
    silence.clear();
    bp.process (juce::dsp::AudioBlock<float> (silence), 2000.0f, 0.5f, silence.getNumSamples());
    EXPECT_NEAR (bp.smoothedCutoff, 1000.0f, 5.0f);
}

TEST (FxBandPassFilter, ExtremeCutoffsAndDampingStayInTheirLimits)
{
    FxBandPassFilter high, limit;
    high.setSampleRate (44100.0);
    limit.setSampleRate (44100.0);
    high.setCoefficients (20000.0f, 0.5f);
    limit.setCoefficients (44100.0f / juce::MathConstants<float>::pi, 0.5f);
    EXPECT_NEAR (high.a, limit.a, 1.0e-6f);
    EXPECT_NEAR (high.c, limit.c, 1.0e-6f);

    FxBandPassFilter zero, floor;

    for (auto* bp : { &zero, &floor })
    {
        bp->setSampleRate (44100.0);
        bp->setGlideTime (0.0f);
    }

    auto a = noiseForBand (256);
    auto b = a;
    zero.process (juce::dsp::AudioBlock<float> (a), 3000.0f, 0.0f, 256);
    floor.process (juce::dsp::AudioBlock<float> (b), 3000.0f, 0.005f, 256);

    for (int i = 0; i < 256; ++i)
        EXPECT_EQ (a.getSample (0, i), b.getSample (0, i));
}

TEST (FxIirFilter, FirstOrderSectionsAreThreeDecibelsDownAtTheirCorner)
{
    constexpr double rate = 44100.0;

    for (const auto highPass : { false, true })
    {
        FxIirFilter filter;

        if (highPass)
            filter.setFirstOrderHighPass (rate, 1000.0f);
        else
            filter.setFirstOrderLowPass (rate, 1000.0f);

        const auto gain = sineGain ([&] (float x) { return filter.processSample (x, 0); }, 1000.0, rate);
        EXPECT_NEAR (20.0 * std::log10 (gain), -3.0103, 0.01) << highPass;
    }
}

TEST (FxIirFilter, CornersAboveTheBandStayStable)
{
    // A 14 kHz corner at 22.05 kHz lies above the band; it is kept below 0.45 of the rate.
    FxIirFilter filter;
    filter.setFirstOrderLowPass (22050.0, 14000.0f);
    auto response = 1.0f;

    for (int i = 0; i < 10000; ++i)
        response = filter.processSample (i == 0 ? 1.0f : 0.0f, 0);

    EXPECT_TRUE (std::isfinite (response));
    EXPECT_LT (std::abs (response), 1.0e-6f);
}

TEST (FxIirFilter, FlatShelvesPassTheSignal)
{
    FxIirFilter low, high;
    low.setLowShelf (48000.0, 800.0f, 0.71f, 1.0f);
    high.setHighShelf (48000.0, 660.0f, 0.71f, 1.0f);
    juce::Random random (5);

    for (int i = 0; i < 1000; ++i)
    {
        const auto x = random.nextFloat() - 0.5f;
        EXPECT_NEAR (high.processSample (low.processSample (x, 1), 1), x, 1.0e-5f);
    }
}

TEST (FxUnitMixing, MixDryWetCrossfadesAndStepsPerSampleWhileRamping)
{
    auto wet = constantFor (8, 1.0f), dry = constantFor (8, 2.0f);
    FxShapedRamp wetMix, dryMix;
    wetMix.reset (4);
    dryMix.reset (4);
    wetMix.setTargetValue (1.0f);
    dryMix.setCurrentAndTargetValue (1.0f);
    dryMix.setTargetValue (0.0f);

    qvFx_FxUnitBase::mixDryWet (juce::dsp::AudioBlock<float> (wet), wetMix, dryMix, juce::dsp::AudioBlock<float> (dry));

    // Sample n: wet x w + dry x (1 - w) with w = s (min (n + 1, 4) / 4) on the S-shaped course
    // s (t) = t^2 (3 - 2 t): 0.15625, 0.5, 0.84375, then 1; the same on both channels.
    for (int ch = 0; ch < 2; ++ch)
        for (int n = 0; n < 8; ++n)
        {
            const auto t = (float) juce::jmin (n + 1, 4) / 4.0f;
            const auto w = t * t * (3.0f - 2.0f * t);
            EXPECT_NEAR (wet.getSample (ch, n), w + 2.0f * (1.0f - w), 1.0e-6f) << ch << " " << n;
        }
}

TEST (FxUnitMixing, AddDryToWetKeepsTheDryAtFullLevel)
{
    auto wet = constantFor (8, 1.0f), dry = constantFor (8, 2.0f);
    FxShapedRamp gain;
    gain.setCurrentAndTargetValue (0.25f);
    qvFx_FxUnitBase::addDryToWet (juce::dsp::AudioBlock<float> (wet), gain, juce::dsp::AudioBlock<float> (dry));

    for (int ch = 0; ch < 2; ++ch)
        for (int n = 0; n < 8; ++n)
            EXPECT_EQ (wet.getSample (ch, n), 2.25f);
}

TEST (FxUnitMixing, TheSaturationIsTheFrameworksFastTanh)
{
    for (float x = -12.0f; x <= 12.0f; x += 0.01f)
        EXPECT_EQ (qvFx_FxUnitBase::saturate (x), juce::dsp::FastMathApproximations::tanh (x)) << x;
}

TEST (FxDelaySync, NoteLengthsAtTheTempo)
{
    struct Case { float control; int index; float seconds; };

    // At 120 BPM: 0 gives 1/128, 0.5 the dotted 1/16, above 20/21 the whole note.
    for (const auto c : { Case { 0.0f, 21, 1.875f / 120.0f }, Case { 0.001f, 20, 2.4975f / 120.0f },
                          Case { 0.5f, 10, 0.1875f }, Case { 20.0f / 21.0f + 0.001f, 0, 2.0f },
                          Case { 1.0f, 0, 2.0f } })
    {
        EXPECT_EQ (fxDelaySyncIndex (c.control), c.index) << c.control;
        EXPECT_NEAR (fxDelaySyncSeconds (c.control, 120.0f), c.seconds, 1.0e-6f) << c.control;
    }

    EXPECT_STREQ (fxDelaySyncRows[10].name, "1/16D");
    EXPECT_EQ (fxDelaySyncSeconds (-0.1f, 120.0f), 0.0f);
    EXPECT_NEAR (fxDelaySyncSeconds (0.5f, 90.0f), 0.25f, 1.0e-6f);
}
