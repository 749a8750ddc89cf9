// The modulation types heard through the built VST3 in effect slot 1, fully wet, on a steady carrier:
// the chorus, flanger, comb and phaser move the carrier's phase at their LFO rates (read back by
// complex demodulation), the chorus's width runs its channels half a cycle apart, and the tremolo and
// auto-pan shape the carrier's level exactly as their wave, rate, width and 5 Hz smoothing say.
#include "support/FxHost.h"

using namespace qvtest;

namespace
{
constexpr double rate = 44100.0;
constexpr int carrierPeriod = 50;   // 882 Hz, a whole number of samples per cycle
constexpr double frameRate = rate / carrierPeriod;
constexpr float carrierLevel = 0.25f;

std::unique_ptr<FxHost> modulationHost (int type, std::initializer_list<std::pair<const char*, float>> knobs)
{
    auto host = std::make_unique<FxHost> (rate);

    if (host->loaded())
    {
        host->setSlot (0, { { "typ", (float) type }, { "on", 1.0f }, { "mix", 1.0f }, { "b2", 0.0f } });
        host->setSlot (0, knobs);
        host->silence (0.5);
    }

    return host;
}

double peakToPeak (const std::vector<double>& x)
{
    const auto [lo, hi] = std::minmax_element (x.begin(), x.end());
    return *hi - *lo;
}

double correlation (const std::vector<double>& a, const std::vector<double>& b)
{
    double ma = 0.0, mb = 0.0;

    for (size_t k = 0; k < a.size(); ++k)
    {
        ma += a[k];
        mb += b[k];
    }

    ma /= (double) a.size();
    mb /= (double) b.size();
    double ab = 0.0, aa = 0.0, bb = 0.0;

    for (size_t k = 0; k < a.size(); ++k)
    {
        ab += (a[k] - ma) * (b[k] - mb);
        aa += (a[k] - ma) * (a[k] - ma);
        bb += (b[k] - mb) * (b[k] - mb);
    }

    return ab / std::sqrt (aa * bb);
}

// The phase track of each channel over the last `seconds` of a render of the carrier.
std::array<std::vector<double>, 2> phaseTracks (FxHost& host, double renderSeconds, double seconds)
{
    const auto out = host.render (host.tone (renderSeconds, rate / carrierPeriod, carrierLevel));
    std::array<std::vector<double>, 2> tracks;

    for (int ch = 0; ch < 2; ++ch)
    {
        const auto phase = unwrappedPhase (demodulate (out, ch, carrierPeriod));
        tracks[(size_t) ch].assign (phase.end() - (long) (seconds * frameRate), phase.end());
    }

    return tracks;
}

// The tremolo's modulation as its formulas give it: the phase from 0 at the type change, the wave
// sampled at `points` points over a cycle and read with linear interpolation, the right channel's
// phase shifted by the width, each channel through a 5 Hz one-pole low-pass, times 1.3.
std::array<std::vector<double>, 2> tremoloModel (const std::function<double (double)>& wave, int points, double hz,
                                                 double offset, int samples)
{
    const auto table = [&] (double x)
    {
        const auto position = juce::jlimit (0.0, 1.0, x) * (points - 1);
        const auto i = juce::jmin ((int) position, points - 1);
        const auto a = wave ((double) i / (points - 1));
        const auto b = wave ((double) juce::jmin (i + 1, points - 1) / (points - 1));
        return a + (b - a) * (position - i);
    };

    const auto t = std::tan (juce::MathConstants<double>::pi * 5.0 / rate);
    const auto g = t / (t + 1.0);
    std::array<std::vector<double>, 2> model;
    std::array<double, 2> state {};
    auto phase = 0.0;

    for (int i = 0; i < samples; ++i)
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            auto p = phase + (ch == 1 ? offset : 0.0);
            p -= std::floor (p);
            const auto v = (table (p) - state[(size_t) ch]) * g;
            const auto y = state[(size_t) ch] + v;
            state[(size_t) ch] = y + v;
            model[(size_t) ch].push_back (1.3 * y);
        }

        phase += hz / rate;
        phase -= std::floor (phase);
    }

    return model;
}
} // namespace

TEST (ModulationEffect, ChorusFlangerCombAndPhaserSweepAtTheirRates)
{
    struct Case
    {
        int type;
        float rateKnob;
        double lowHz, highHz;       // the rate knob's range
        float feedbackKnob;
        double sweepSeconds;        // the delay's sweep at full depth (0: not checked)
    };

    // Chorus: 7 ms + 30 ms x 0.6 x LFO; flanger: 2.8 ms + 15 ms x LFO, the least feedback.
    const Case cases[] = {
        { 4, 1.0f, 0.15, 0.85, 0.5f, 0.03 * 0.6 },
        { 5, 0.75f, 0.05, 10.0, 0.0f, 0.015 },
        { 6, 0.5f, 0.05, 20.0, 0.0f, 0.0 },
        { 7, 0.75f, 0.03, 10.0, 0.0f, 0.0 },
    };

    for (const auto& c : cases)
    {
        auto host = modulationHost (c.type, { { "k1", c.rateKnob }, { "k2", 1.0f }, { "k3", c.feedbackKnob }, { "k4", 0.5f } });
        ASSERT_TRUE (host->loaded());

        const auto hz = (double) curveLogRange (c.rateKnob, (float) c.lowHz, (float) c.highHz);
        const auto seconds = juce::jmax (5.0, 6.0 / hz);
        const auto tracks = phaseTracks (*host, seconds + 0.5, seconds);

        for (int ch = 0; ch < 2; ++ch)
        {
            const auto& track = tracks[(size_t) ch];
            EXPECT_NEAR (strongestFrequency (track, frameRate, 0.6 * hz, 1.5 * hz), hz, 0.01 * hz) << c.type << " " << ch;

            // The carrier's phase swings by 2 pi f0 times the delay's sweep.
            if (c.sweepSeconds > 0.0)
                EXPECT_NEAR (peakToPeak (track), juce::MathConstants<double>::twoPi * rate / carrierPeriod * c.sweepSeconds,
                             0.05 * juce::MathConstants<double>::twoPi * rate / carrierPeriod * c.sweepSeconds) << c.type;
            else
                EXPECT_GT (peakToPeak (track), 0.5) << c.type;
        }

        // Without width both channels move together.
        EXPECT_GT (correlation (tracks[0], tracks[1]), 0.99) << c.type;
    }
}

TEST (ModulationEffect, PhaserFeedbackRingsWhereTheChainTurnsByWholeCycles)
{
    // The phaser fully wet with the feedback near its top (knob 1: 0.95) and its sweep held: the slowest
    // rate (0.03 Hz) from phase 0 at load and the least depth leave the sections at their base centres
    // (33, 48 and 98 Hz, damping 0.7) within a hertz. The loop is the chain of three all-passes, the
    // feedback's 60 Hz high-pass and 8 kHz low-pass and one sample, added to the chain's input: positive
    // feedback rings where the loop turns the phase by whole cycles and dips where it turns it by an odd
    // number of half cycles; a flipped sign would swap the two.
    constexpr double pi = juce::MathConstants<double>::pi;
    auto plugin = loadPlugin (Format::vst3, rate, 512);
    ASSERT_NE (plugin, nullptr);

    for (const auto& [id, raw] : { std::pair<const char*, float> { "filt_mode", 2.0f }, { "filt_dw", 0.0f }, { "out_lim", 0.0f },
                                   { "eq_on", 0.0f }, { "fx2_on", 0.0f }, { "fx1_typ", 7.0f }, { "fx1_on", 1.0f },
                                   { "fx1_mix", 1.0f }, { "fx1_k1", 0.0f }, { "fx1_k2", 0.0f }, { "fx1_k3", 1.0f },
                                   { "fx1_k4", 0.0f }, { "fx1_b2", 0.0f } })
        setRaw (*plugin, id, raw);

    // Silence while the fades after load and the power ramp run, then an impulse, heard for 0.5 s.
    const auto at = (int) rate;
    juce::AudioBuffer<float> input (2, at + (int) (0.5 * rate));
    input.clear();
    input.setSample (0, at, 0.5f);
    input.setSample (1, at, 0.5f);
    qvhost::RenderSettings settings;
    settings.blockSize = 512;
    const auto out = qvhost::render (*plugin, input, rate, settings);

    const auto responseAt = [&] (double hz)
    {
        std::complex<double> sum;

        for (int i = at; i < out.getNumSamples(); ++i)
            sum += (double) out.getSample (0, i) * std::polar (1.0, -2.0 * pi * hz * (i - at) / rate);

        return std::abs (sum);
    };

    // The loop's phase: each section the bilinear image of (s^2 - 2R s + 1) / (s^2 + 2R s + 1), the
    // first-order high-pass and low-pass likewise, and the sample of delay.
    const auto warp = [] (double hz) { return std::tan (pi * hz / rate); };
    const auto loopPhase = [&] (double hz)
    {
        auto phase = -2.0 * pi * hz / rate;

        for (const auto centre : { 33.0, 48.0, 98.0 })
        {
            const auto r = warp (hz) / warp (centre);
            phase -= 2.0 * std::atan2 (2.0 * 0.7 * r, 1.0 - r * r);
        }

        return phase + 0.5 * pi - std::atan (warp (hz) / warp (60.0)) - std::atan (warp (hz) / warp (8000.0));
    };

    // Where the loop's phase crosses multiples of pi between 80 Hz and 3 kHz: even multiples ring.
    std::vector<double> rings, dips;
    auto previous = loopPhase (80.0);

    for (double hz = 80.05; hz < 3000.0; hz += 0.05)
    {
        const auto phase = loopPhase (hz);

        if (std::floor (previous / pi) != std::floor (phase / pi))
        {
            const auto k = (int) std::lround (std::max (previous, phase) / pi);
            (k % 2 == 0 ? rings : dips).push_back (hz);
        }

        previous = phase;
    }

    ASSERT_GE (rings.size(), 2u);
    ASSERT_GE (dips.size(), 1u);

    for (const auto ring : rings)
        for (const auto dip : dips)
            EXPECT_GT (responseAt (ring), 4.0 * responseAt (dip)) << "ringing at " << ring << " Hz, dipping at " << dip << " Hz";
}

TEST (ModulationEffect, ChorusWidthRunsTheChannelsHalfACycleApart)
{
    auto host = modulationHost (4, { { "k1", 1.0f }, { "k2", 1.0f }, { "k3", 0.5f }, { "k4", 0.5f }, { "b2", 1.0f } });
    ASSERT_TRUE (host->loaded());
    host->silence (0.5);   // the width ramp: floor (fs x 0.005) blocks

    const auto tracks = phaseTracks (*host, 5.0, 4.0);
    EXPECT_LT (correlation (tracks[0], tracks[1]), -0.95);
}

TEST (ModulationEffect, TremoloAndAutoPanShapeTheLevel)
{
    constexpr double hz = 1.0;
    const auto rateKnob = (float) (std::log (10.0) / std::log (120.0));   // 0.1 x 120^v = 1 Hz

    const auto bell = [] (double x) { return juce::jlimit (0.0, 1.0, 0.46 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * x)
                                                                       + 0.04 * std::cos (2.0 * juce::MathConstants<double>::twoPi * x)); };
    const auto triangle = [] (double x) { return x <= 0.5 ? 2.0 * x : 2.0 - 2.0 * x; };
    const auto square = [] (double x) { return x <= 0.5 ? 1.0 : 0.0; };
    const auto curve = [] (double x) { return std::pow (x, 2.3); };

    struct Case
    {
        float waveKnob, widthKnob;
        std::function<double (double)> wave;
        int points;
    };

    // Bell as a tremolo; triangle a quarter cycle apart; square half a cycle apart, the auto-pan; the
    // rising curve of the finer table.
    const Case cases[] = {
        { 0.0f, 0.0f, bell, 64 },
        { 1.0f / 6.0f + 0.01f, 0.5f, triangle, 64 },
        { 1.0f, 1.0f, square, 64 },
        { 4.0f / 6.0f + 0.01f, 0.0f, curve, 256 },
    };

    for (const auto& c : cases)
    {
        auto host = modulationHost (9, { { "k1", c.waveKnob }, { "k2", rateKnob }, { "k3", c.widthKnob }, { "k4", 0.0f } });
        ASSERT_TRUE (host->loaded());
        host->silence (2.0);   // the width ramp: floor (fs x 0.003) blocks

        // Leaving the type and coming back restarts the wave at phase 0 in the first block. The way back
        // is asked for once the crossfade away has ended (22 blocks): one asked for during it waits.
        host->setSlot (0, { { "typ", 8.0f } });
        host->silence (0.3);
        host->setSlot (0, { { "typ", 9.0f } });

        const auto samples = (int) (3.5 * rate);
        const auto out = host->render (host->tone (3.5, rate / carrierPeriod, carrierLevel));
        const auto model = tremoloModel (c.wave, c.points, hz, 0.5 * c.widthKnob, samples);

        for (int ch = 0; ch < 2; ++ch)
        {
            const auto frames = demodulate (out, ch, carrierPeriod);

            // After the type fade; each frame reads the level over its carrier cycle.
            for (size_t k = (size_t) frameRate; k < frames.size(); ++k)
            {
                const auto centre = (int) k * carrierPeriod + carrierPeriod / 2;
                double expected = 0.0;

                for (int i = centre - carrierPeriod / 2; i < centre + carrierPeriod / 2; ++i)
                    expected += model[(size_t) ch][(size_t) i] / carrierPeriod;

                ASSERT_NEAR (std::abs (frames[k]) / (carrierLevel * centreGain()), expected, 0.01)
                    << "wave " << c.waveKnob << " width " << c.widthKnob << " ch " << ch << " frame " << k;
            }
        }
    }
}
