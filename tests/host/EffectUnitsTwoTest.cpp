// Host-level tests of the formant filter, frequency shifter, plate reverb, compressor, gate, envelope
// shaper, overdrive, clipper and bit crusher: the built VST3 with the chain before the effect slots
// reduced to a plain gain (crossover mode fully dry, equaliser and limiter off), FX1 running the type
// fully wet, and the output measured against the units' formulas.
#include "support/ChainHelpers.h"
#include "support/ResponseMeasurement.h"
#include "shared_dsp/ValueCurves.h"

#include <juce_dsp/juce_dsp.h>

using namespace qvtest;

namespace
{
class FxHost : public FilterHost
{
public:
    explicit FxHost (double sampleRate = 44100.0, int maxBlock = 512) : FilterHost (sampleRate, maxBlock)
    {
        if (! loaded())
            return;

        set ("filt_mode", 2.0f);
        set ("filt_dw", 0.0f);
        set ("eq_on", 0.0f);
        set ("fx2_on", 0.0f);
        set ("fx_rout", 0.0f);
        set ("fx1_on", 1.0f);
        set ("fx1_mix", 1.0f);
        quiet (3.0);   // the mix ramps over 220 blocks
    }

    // Silence long enough for ramps and fades to end.
    void quiet (double seconds) { render (silence ((int) (seconds * rate))); }

    // Selects a type, then its knobs and buttons (the new unit hears them after the switch).
    void use (int type, std::array<float, 4> knobs, std::array<float, 4> buttons = {})
    {
        set ("fx1_typ", (float) type);
        render (silence (block()));

        for (int k = 0; k < 4; ++k)
        {
            set ("fx1_k" + juce::String (k + 1), knobs[(size_t) k]);
            set ("fx1_b" + juce::String (k + 1), buttons[(size_t) k]);
        }
    }

    int block() const { return blockSize; }

    juce::AudioBuffer<float> silence (int samples) const
    {
        juce::AudioBuffer<float> b (2, samples);
        b.clear();
        return b;
    }

    // The gain in front of the slots (amp/pan at its centre), as the chain computes it.
    static float chainGain() { return centreGain(); }
};

float amplitudeAt (const juce::AudioBuffer<float>& b, int channel, int start, int length, double hz, double rate)
{
    return (float) (4.0 * std::abs (toneAt (b.getReadPointer (channel) + start, length, hz, rate)) / length);
}

// A first-order filter pair as the slot's tone pair runs it (transposed direct form II): high-pass,
// then low-pass.
struct TonePair
{
    struct FirstOrder
    {
        explicit FirstOrder (std::array<float, 4> c) : b0 (c[0] / c[2]), b1 (c[1] / c[2]), a1 (c[3] / c[2]) {}

        float process (float x)
        {
            const auto y = b0 * x + s;
            s = b1 * x - a1 * y;
            return y;
        }

        float b0, b1, a1, s = 0.0f;
    };

    // n = tan (pi fc / fs): high-pass {1, -1, n + 1, n - 1}, low-pass {n, n, n + 1, n - 1}.
    TonePair (double rate, float highPassHz, float lowPassHz)
        : highPass ({ 1.0f, -1.0f, tanOf (rate, highPassHz) + 1.0f, tanOf (rate, highPassHz) - 1.0f }),
          lowPass ({ tanOf (rate, lowPassHz), tanOf (rate, lowPassHz), tanOf (rate, lowPassHz) + 1.0f, tanOf (rate, lowPassHz) - 1.0f }) {}

    static float tanOf (double rate, float hz) { return std::tan (juce::MathConstants<float>::pi * hz / (float) rate); }

    float process (float x) { return lowPass.process (highPass.process (x)); }

    FirstOrder highPass, lowPass;
};

// y = 2 f(0.5 k x) / f(clamp (k, 0.01, pi/2)), k = drive pi/10, f the fast sine of a wrapped argument.
float sineDrive (float x, float drive)
{
    using Fast = juce::dsp::FastMathApproximations;
    const auto k = drive * 0.31415927f;
    auto u = 0.5f * k * x;

    if (u > juce::MathConstants<float>::pi || u < -juce::MathConstants<float>::pi)
        u -= juce::MathConstants<float>::twoPi * std::round (u / juce::MathConstants<float>::twoPi);

    return 2.0f * Fast::sin (u) / Fast::sin (juce::jlimit (0.01f, 1.5707964f, k));
}

float clipCurve (float x, float h)
{
    using Fast = juce::dsp::FastMathApproximations;
    const auto pi = juce::MathConstants<float>::pi;
    const auto o = x * h;
    const auto c = 1.5f * Fast::exp (-4.0f * o * o);
    const auto y = 0.5f * (Fast::sin (9.0f * pi * o) + 0.7f * ((1.0f - c) * std::atan (3.0f * o) + c * Fast::sin (8.0f * pi * o)));
    return juce::jlimit (-1.0f, 1.0f, y);
}

// A sine of the given amplitude at the slot's input (the chain's gain taken out), after a silent lead.
juce::AudioBuffer<float> sineAtSlot (double rate, double hz, float slotAmplitude, int lead, int length)
{
    juce::AudioBuffer<float> b (2, lead + length);
    b.clear();

    for (int i = 0; i < length; ++i)
        for (int ch = 0; ch < 2; ++ch)
            b.setSample (ch, lead + i, slotAmplitude / FxHost::chainGain() * (float) std::sin (juce::MathConstants<double>::twoPi * hz * i / rate));

    return b;
}

// The largest difference between the output and the formula over a range.
template <typename Formula>
float worstError (const juce::AudioBuffer<float>& in, const juce::AudioBuffer<float>& out, int start, Formula&& formula)
{
    float worst = 0.0f;

    for (int i = start; i < in.getNumSamples(); ++i)
    {
        const auto expected = formula (in.getSample (0, i) * FxHost::chainGain());
        worst = juce::jmax (worst, std::abs (out.getSample (0, i) - expected), std::abs (out.getSample (1, i) - expected));
    }

    return worst;
}
} // namespace

TEST (EffectUnitsTwo, FormantFilterPeaksAtTheVowelsFormants)
{
    FxHost host;
    ASSERT_TRUE (host.loaded());

    // Vowel 2 ("a a a"), character 0: 730, 1090, 2440 Hz at -1, -5, -28 dB; resonance at its sharpest.
    host.use (8, { 0.5f, 1.0f, 0.0f, 0.0f });
    host.settle (1.0);

    const std::array<double, 3> formants { 730.0, 1090.0, 2440.0 };
    std::vector<double> probes;

    for (auto f : formants)
        for (auto ratio : { 0.85, 1.0, 1.15 })
            probes.push_back (f * ratio);

    const auto gains = host.measure (probes, 0.05f);

    for (size_t k = 0; k < formants.size(); ++k)
    {
        const auto at = std::abs (gains[3 * k + 1].left);
        EXPECT_GT (at, std::abs (gains[3 * k].left)) << formants[k];
        EXPECT_GT (at, std::abs (gains[3 * k + 2].left)) << formants[k];
        EXPECT_NEAR (toDb (at), toDb (gains[3 * k + 1].right), 0.01) << "both channels alike";
    }

    // The levels follow the vowel's table: F3 lies far below F1 and F2.
    EXPECT_LT (toDb (gains[7].left), toDb (gains[1].left) - 15.0);
    EXPECT_LT (toDb (gains[7].left), toDb (gains[4].left) - 10.0);

    // Vowel 3 ("o o o") moves F1 to 300 Hz: the response at 730 Hz falls and at 300 Hz rises.
    host.set ("fx1_k1", 0.7f);
    host.settle (0.5);
    const auto moved = host.measure ({ 300.0, 730.0 }, 0.05f);
    EXPECT_GT (toDb (moved[0].left), toDb (moved[1].left) + 6.0);
}

TEST (EffectUnitsTwo, FrequencyShifterShiftsBothChannelsAlike)
{
    const double rate = 44100.0;
    FxHost host (rate);
    ASSERT_TRUE (host.loaded());

    // Shift 300 Hz, gain 0 dB: a 1 kHz sine gives sidebands at 700 and 1300 Hz, one at 0.7 and one at
    // 0.35 of the input, the carrier suppressed.
    host.use (10, { 1.0f, 0.0f, 0.0f, 0.0f });
    host.settle (0.5);

    const auto in = sineAtSlot (rate, 1000.0, 0.5f, 0, (int) (0.5 * rate));
    const auto out = host.render (in);
    const auto start = (int) (0.2 * rate), length = (int) (0.25 * rate);

    for (int ch = 0; ch < 2; ++ch)
    {
        SCOPED_TRACE (ch == 0 ? "left" : "right");
        const auto lower = amplitudeAt (out, ch, start, length, 700.0, rate);
        const auto upper = amplitudeAt (out, ch, start, length, 1300.0, rate);
        const auto carrier = amplitudeAt (out, ch, start, length, 1000.0, rate);
        const auto strong = juce::jmax (lower, upper), weak = juce::jmin (lower, upper);

        EXPECT_NEAR (strong, 0.7f * 0.5f, 0.02f);
        EXPECT_NEAR (weak, 0.35f * 0.5f, 0.02f);
        EXPECT_LT (carrier, 0.05f * strong);
    }

    // Left and right carry the same sidebands: the sideband that is strong on the left is strong on the right.
    EXPECT_NEAR (amplitudeAt (out, 0, start, length, 700.0, rate), amplitudeAt (out, 1, start, length, 700.0, rate), 0.005f);
    EXPECT_NEAR (amplitudeAt (out, 0, start, length, 1300.0, rate), amplitudeAt (out, 1, start, length, 1300.0, rate), 0.005f);
}

namespace
{
int firstAbove (const juce::AudioBuffer<float>& b, int channel, int from, float threshold)
{
    for (int i = from; i < b.getNumSamples(); ++i)
        if (std::abs (b.getSample (channel, i)) > threshold)
            return i;

    return -1;
}

// Seconds from the start until the 20 ms RMS last exceeds the loudest window's minus 40 dB.
double tailSeconds (const juce::AudioBuffer<float>& b, int start, double rate)
{
    const auto window = (int) (0.02 * rate);
    float loudest = 0.0f;
    int last = start;

    for (int i = start; i + window <= b.getNumSamples(); i += window)
        loudest = juce::jmax (loudest, b.getRMSLevel (0, i, window));

    for (int i = start; i + window <= b.getNumSamples(); i += window)
        if (b.getRMSLevel (0, i, window) > loudest * 0.01f)
            last = i + window;

    return (last - start) / rate;
}
} // namespace

TEST (EffectUnitsTwo, ReverbPreDelayShiftsTheTailOnset)
{
    const double rate = 44100.0;
    int onsetAtZero = -1;

    for (const auto pre : { 0.0f, 0.5f, 1.0f })
    {
        SCOPED_TRACE (pre);
        FxHost host (rate);
        ASSERT_TRUE (host.loaded());
        host.use (11, { pre, 0.5f, 0.5f, 0.0f });
        host.quiet (0.5);

        auto in = host.silence ((int) (1.0 * rate));
        in.setSample (0, 100, 1.0f);
        in.setSample (1, 100, 1.0f);
        const auto out = host.render (in);

        // The earliest path runs through the left half's first delay (352 samples) and the right
        // half's (266 samples); the input diffusers and all-passes pass part of the signal at once.
        const auto left = firstAbove (out, 0, 0, 1.0e-7f);
        const auto right = firstAbove (out, 1, 0, 1.0e-7f);
        const auto expected = (int) (0.5f * curveExp20 (pre) * (float) rate);
        EXPECT_EQ (left - right, 352 - 266);
        EXPECT_EQ (left, 100 + expected + 352);

        if (pre == 0.0f)
            onsetAtZero = left;
    }

    EXPECT_EQ (onsetAtZero, 452);
}

TEST (EffectUnitsTwo, ReverbDecayLengthensTheTailAndATransportStartClearsIt)
{
    const double rate = 44100.0;
    std::array<double, 2> tails {};

    for (const auto decayKnob : { 0.0f, 1.0f })
    {
        FxHost host (rate);
        ASSERT_TRUE (host.loaded());
        host.use (11, { 0.0f, decayKnob, 0.5f, 0.0f });
        host.quiet (0.5);

        auto in = host.silence ((int) (6.0 * rate));
        in.setSample (0, 0, 0.5f);
        in.setSample (1, 0, 0.5f);
        tails[decayKnob > 0.0f ? 1 : 0] = tailSeconds (host.render (in), 0, rate);
    }

    EXPECT_GT (tails[0], 0.05);
    EXPECT_LT (tails[0], 1.0);
    EXPECT_GT (tails[1], 4.0 * tails[0]);

    // With the longest decay, a tail is still ringing after a second; the transport starting clears it
    // at once, while a transport that stays stopped lets it ring on.
    for (const auto start : { false, true })
    {
        SCOPED_TRACE (start ? "transport starts" : "transport stays stopped");
        FxHost host (rate);
        ASSERT_TRUE (host.loaded());
        host.use (11, { 0.0f, 1.0f, 0.0f, 0.0f });
        host.quiet (0.5);

        qvhost::RenderSettings settings;
        settings.blockSize = host.block();
        settings.withTransport = true;

        auto in = host.silence ((int) (1.0 * rate));
        in.setSample (0, 0, 0.5f);
        in.setSample (1, 0, 0.5f);
        const auto ringing = qvhost::render (host.get(), in, rate, settings);
        EXPECT_GT (ringing.getRMSLevel (0, ringing.getNumSamples() - 4096, 4096), 1.0e-3f);

        settings.transport.playing = start;
        const auto after = qvhost::render (host.get(), host.silence (8 * host.block()), rate, settings);

        if (start)
            EXPECT_LT (after.getMagnitude (0, after.getNumSamples()), 1.0e-6f);
        else
            EXPECT_GT (after.getRMSLevel (0, 0, after.getNumSamples()), 1.0e-3f);
    }
}

TEST (EffectUnitsTwo, CompressorGainFollowsItsRatioAboveTheThreshold)
{
    const double rate = 44100.0;
    FxHost host (rate);
    ASSERT_TRUE (host.loaded());

    // Threshold -17 dB, attack 0.3 ms, release 1 s, no make-up gain.
    host.use (12, { 0.5f, 0.0f, 1.0f, 0.0f });
    const auto threshold = juce::Decibels::decibelsToGain (46.0f * 0.5f - 40.0f);

    for (const auto peak : { 0.05f, 0.5f, 2.0f })
    {
        SCOPED_TRACE (peak);
        const auto in = sineAtSlot (rate, 1000.0, peak, 0, (int) (2.0 * rate));
        const auto out = host.render (in);
        const auto window = (int) (0.2 * rate), start = out.getNumSamples() - window;
        const auto gain = out.getRMSLevel (0, start, window) / (in.getRMSLevel (0, start, window) * FxHost::chainGain());
        const auto expected = peak > threshold ? std::pow (peak / threshold, -0.875f) : 1.0f;

        EXPECT_NEAR (gainDb (gain), gainDb (expected), 0.1f);
        EXPECT_NEAR (out.getRMSLevel (1, start, window), out.getRMSLevel (0, start, window), 1.0e-5f);
    }
}

TEST (EffectUnitsTwo, GateHoldsForTheReleaseTimeThenFallsOverIt)
{
    const double rate = 44100.0;
    FxHost host (rate);
    ASSERT_TRUE (host.loaded());

    // Threshold -27 dB, attack 0.5 ms, release about 124 ms.
    host.use (13, { 0.5f, 0.0f, 0.3f, 0.0f });
    host.settle (0.3);

    const auto releaseSeconds = (10.0f + 1490.0f * curveExp20 (0.3f)) * 0.001f;
    const auto hold = (int) std::nearbyint ((double) releaseSeconds * rate);
    const auto decrement = (float) (1.0 / ((double) releaseSeconds * rate));
    const auto attackSteps = (int) std::ceil ((0.5 * 0.001 * rate));

    // Loud (0.5) for 0.2 s, then quiet (0.01, below the threshold) for as long as hold and release.
    const auto loud = (int) (0.2 * rate), quiet = 3 * hold;
    juce::AudioBuffer<float> in (2, loud + quiet);

    for (int i = 0; i < in.getNumSamples(); ++i)
        for (int ch = 0; ch < 2; ++ch)
            in.setSample (ch, i, (i < loud ? 0.5f : 0.01f) / FxHost::chainGain());

    const auto out = host.render (in);
    const auto gainAt = [&] (int i) { return out.getSample (0, i) / (in.getSample (0, i) * FxHost::chainGain()); };

    // Opening: one attack increment at the first loud sample, fully open after the attack time.
    EXPECT_NEAR (gainAt (0), 1.0f / (0.0005f * (float) rate), 1.0e-3f);
    EXPECT_NEAR (gainAt (attackSteps + 2), 1.0f, 1.0e-4f);

    // Hold: fully open for `hold` quiet samples, then a linear fall of one decrement per sample.
    EXPECT_NEAR (gainAt (loud + hold - 1), 1.0f, 1.0e-4f);
    EXPECT_NEAR (gainAt (loud + hold), 1.0f - decrement, 1.0e-3f);
    EXPECT_NEAR (gainAt (loud + hold + hold / 2), 1.0f - (float) (hold / 2 + 1) * decrement, 2.0e-3f);
    EXPECT_NEAR (gainAt (loud + 2 * hold + 10), 0.0f, 1.0e-6f);
    EXPECT_NEAR (out.getSample (1, loud + hold / 2), out.getSample (0, loud + hold / 2), 1.0e-7f);
}

TEST (EffectUnitsTwo, EnvelopeShaperChangesTheAttackAndTheSustain)
{
    const double rate = 44100.0;
    const auto burst = (int) (0.3 * rate), tail = (int) (0.3 * rate), lead = (int) (0.1 * rate);

    // A loud burst from silence, then a quiet continuation.
    juce::AudioBuffer<float> in (2, lead + burst + tail);
    in.clear();

    for (int i = 0; i < burst + tail; ++i)
        for (int ch = 0; ch < 2; ++ch)
            in.setSample (ch, lead + i, (i < burst ? 0.3f : 0.05f) / FxHost::chainGain()
                                            * (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * i / rate));

    struct Shape { float onset, steady, afterDrop; };

    const auto shapeOf = [&] (std::array<float, 4> knobs, std::array<float, 4> buttons)
    {
        FxHost host (rate);
        EXPECT_TRUE (host.loaded());
        host.use (14, knobs, buttons);
        host.settle (0.5);
        const auto out = host.render (in);
        const auto ratio = [&] (int start, int length)
        {
            return gainDb (out.getRMSLevel (0, start, length) / (in.getRMSLevel (0, start, length) * FxHost::chainGain()));
        };

        return Shape { ratio (lead, (int) (0.02 * rate)), ratio (lead + burst - (int) (0.05 * rate), (int) (0.05 * rate)),
                       ratio (lead + burst + (int) (0.03 * rate), (int) (0.05 * rate)) };
    };

    const auto neutral = shapeOf ({ 0.0f, 0.0f, 0.0f, 0.0f }, {});
    EXPECT_NEAR (neutral.onset, 0.0f, 0.01f);
    EXPECT_NEAR (neutral.steady, 0.0f, 0.01f);
    EXPECT_NEAR (neutral.afterDrop, 0.0f, 0.01f);

    const auto attackBoost = shapeOf ({ 1.0f, 0.0f, 0.0f, 0.0f }, {});
    const auto attackCut = shapeOf ({ 1.0f, 0.0f, 0.0f, 0.0f }, { 1.0f, 0.0f, 0.0f, 0.0f });
    EXPECT_GT (attackBoost.onset, 3.0f);
    EXPECT_LT (attackCut.onset, -3.0f);
    EXPECT_GT (attackBoost.onset, attackBoost.steady);
    EXPECT_LT (attackCut.onset, attackCut.steady);

    const auto sustainBoost = shapeOf ({ 0.0f, 1.0f, 0.0f, 0.0f }, {});
    const auto sustainCut = shapeOf ({ 0.0f, 1.0f, 0.0f, 0.0f }, { 0.0f, 1.0f, 0.0f, 0.0f });
    EXPECT_GT (sustainBoost.afterDrop, 2.0f);
    EXPECT_LT (sustainCut.afterDrop, -2.0f);

    // The fourth knob does nothing.
    const auto knob4 = shapeOf ({ 1.0f, 0.0f, 0.0f, 1.0f }, {});
    EXPECT_FLOAT_EQ (knob4.onset, attackBoost.onset);
}

TEST (EffectUnitsTwo, OverdriveAndClipperFollowTheirTransferCurvesWithinTheirBounds)
{
    const double rate = 44100.0;
    const auto lead = (int) (0.2 * rate), length = (int) (0.2 * rate);

    // Overdrive: knob 0.6 gives drive 1 + 29 x 0.6^1.3; HP at 30 Hz, LP at 16 kHz, level 1.
    {
        FxHost host (rate);
        ASSERT_TRUE (host.loaded());
        host.use (15, { 0.6f, 0.0f, 1.0f, 1.0f });
        host.settle (0.5);

        const auto in = sineAtSlot (rate, 200.0, 1.5f, lead, length);
        const auto out = host.render (in);
        TonePair tone (rate, 30.0f, 16000.0f);
        const auto drive = 1.0f + 29.0f * std::pow (0.6f, 1.3f);
        EXPECT_LT (worstError (in, out, 0, [&] (float x) { return tone.process (sineDrive (x, drive)); }), 2.0e-3f);

        // At the largest drive any input stays within 2 / sin (pi/2) = 2, give or take the filters.
        host.set ("fx1_k1", 1.0f);
        host.settle (0.2);
        const auto loud = host.render (sineAtSlot (rate, 200.0, 20.0f, lead, length));
        EXPECT_LT (loud.getMagnitude (0, loud.getNumSamples()), 2.1f);
        EXPECT_GT (loud.getMagnitude (0, loud.getNumSamples()), 1.8f);
    }

    // Clipper (its curve limited to +-1 before the tone pair): input scale 0.1 (knob 0) and
    // 0.1 + 0.89 curveExp20 (0.5); level 0 dB. Its fade-in after prepare lasts 220 blocks.
    for (const auto knob : { 0.0f, 0.5f })
    {
        SCOPED_TRACE (knob);
        FxHost host (rate);
        ASSERT_TRUE (host.loaded());
        host.use (17, { knob, 0.0f, 1.0f, 1.0f });
        host.settle (3.0);

        const auto h = 0.1f + 0.89f * curveExp20 (knob);
        const auto in = sineAtSlot (rate, 200.0, 4.0f, lead, length);
        const auto out = host.render (in);
        TonePair tone (rate, 30.0f, 16000.0f);
        // The folds are steep, so a difference in the last bit of the input shows more than elsewhere.
        EXPECT_LT (worstError (in, out, 0, [&] (float x) { return tone.process (clipCurve (x, h)); }), 5.0e-3f);
    }
}

TEST (EffectUnitsTwo, BitCrusherQuantisesToItsLevelsAndHoldsSamplesAtHighRates)
{
    // Mode 0 at 2 bits: levels of 1/3, then the drive at 1 and the tone pair (20 Hz HP, 18 kHz LP).
    {
        const double rate = 44100.0;
        FxHost host (rate);
        ASSERT_TRUE (host.loaded());
        host.use (16, { 0.0f, 0.0f, 0.0f, 1.0f });
        host.settle (0.5);

        const auto in = sineAtSlot (rate, 200.0, 0.9f, 0, (int) (0.2 * rate));
        const auto out = host.render (in);
        TonePair tone (rate, 20.0f, 18000.0f);
        const auto quantise = [] (float x)
        {
            x = std::abs (x) < 0.01f ? 0.0f : x;
            return (float) ((x > 0.0f) - (x < 0.0f)) * std::round (std::abs (x) * 3.0f) / 3.0f;
        };

        int off = 0;

        for (int i = 0; i < in.getNumSamples(); ++i)
        {
            const auto expected = tone.process (sineDrive (quantise (in.getSample (0, i) * FxHost::chainGain()), 1.0f));
            off += std::abs (out.getSample (0, i) - expected) > 2.0e-3f ? 1 : 0;
        }

        EXPECT_LE (off, in.getNumSamples() / 1000) << "samples off the 2-bit levels";
    }

    // Mode 1 at 96 kHz computes every second sample and holds it: a 10 kHz tone gets an image at
    // 96 - 10 = 86 kHz folded to 38 kHz; mode 0 computes every sample and has none.
    const double rate = 96000.0;
    std::array<float, 2> image {};

    for (const auto mode : { 0, 1 })
    {
        FxHost host (rate);
        ASSERT_TRUE (host.loaded());
        host.use (16, { mode == 0 ? 0.0f : 0.3f, 1.0f, 0.0f, 1.0f });
        host.settle (0.5);

        const auto out = host.render (sineAtSlot (rate, 10000.0, 0.5f, 0, (int) (0.3 * rate)));
        const auto start = (int) (0.1 * rate), length = (int) (0.2 * rate);
        image[(size_t) mode] = gainDb (amplitudeAt (out, 0, start, length, 38000.0, rate) / amplitudeAt (out, 0, start, length, 10000.0, rate));
    }

    EXPECT_LT (image[0], -60.0f);
    EXPECT_GT (image[1], -30.0f);
}

TEST (EffectUnitsTwo, RandomAutomationOfEveryEffectParameterStaysFinite)
{
    const auto& table = paramTable();
    juce::StringArray ids;

    for (auto& id : table.paramIds)
        if (id.startsWith ("fx"))
            ids.add (id);

    ASSERT_EQ (ids.size(), 24);   // the slots' 22, the routing and the editor's slot selector
    juce::Random random (140014);

    for (const auto rate : { 22050.0, 44100.0, 96000.0, 192000.0 })
    {
        FxHost host (rate, 4096);
        ASSERT_TRUE (host.loaded());
        host.set ("fx2_on", 1.0f);

        for (const auto blockSize : { 1, 64, 4096 })
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, blocks of " << blockSize);
            host.get().prepare (rate, blockSize);
            const auto blocks = juce::jmax (16, 8192 / blockSize);
            juce::AudioBuffer<float> in (2, blockSize), out (2, blockSize);

            for (int b = 0; b < blocks; ++b)
            {
                // Each slot walks through every type; the other controls jump at random.
                if (b % juce::jmax (1, blocks / 18) == 0)
                {
                    host.set ("fx1_typ", (float) random.nextInt (18));
                    host.set ("fx2_typ", (float) random.nextInt (18));
                }

                for (int k = 0; k < 4; ++k)
                    host.get().setParameter (table.paramIds.indexOf (ids[random.nextInt (ids.size())]), random.nextFloat());

                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < blockSize; ++i)
                        in.setSample (ch, i, random.nextInt (50) == 0 ? 1.0f : 2.0f * random.nextFloat() - 1.0f);

                host.get().process (in.getArrayOfReadPointers(), out.getArrayOfWritePointers(), blockSize, nullptr);
                expectFiniteWithin (out, 24.0f);

                if (HasFatalFailure())
                    return;
            }
        }
    }
}
