// The resonator mode measured through the built plug-in: the three bands' responses and their stereo
// mix against the filter formulas, where the peaks sit, and the LFOs locked to the host's position.
#include "support/ResponseMeasurement.h"
#include "shared_dsp/ValueCurves.h"

using namespace qvtest;

namespace
{
struct ResoSetting
{
    int mode = 0;                                // reso_mode
    float bands[3] { 0.5f, 0.5f, 0.5f };         // reso_bp1..3
    float reso = 0.0f;                           // reso_reso
    float spread = 0.0f;                         // reso_sprd
};

void apply (FilterHost& host, const ResoSetting& s)
{
    host.set ("filt_mode", 1.0f);
    host.set ("reso_mode", (float) s.mode);

    for (int b = 0; b < 3; ++b)
        host.set ("reso_bp" + juce::String (b + 1), s.bands[b]);

    host.set ("reso_reso", s.reso);
    host.set ("reso_sprd", s.spread);
}

juce::String describe (const ResoSetting& s)
{
    return "mode " + juce::String (s.mode) + " bands " + juce::String (s.bands[0]) + " " + juce::String (s.bands[1])
         + " " + juce::String (s.bands[2]) + " reso " + juce::String (s.reso) + " spread " + juce::String (s.spread);
}

// The frequency a band's coefficients are computed from; the band runs at twice the host rate, so its
// centre lies at twice this.
double mappedHz (float cutoff) { return curveLogRange (cutoff, 32.0f, 18000.0f); }

double damping (float reso) { return 2.0 - 2.0 * (0.1 + 0.89199996 * std::sqrt ((double) reso)); }

// One band: the trapezoidal state-variable band-pass, the bilinear image of s / (s^2 + k s + 1) at twice
// the host rate with the prewarped gain tan (pi f / host rate), its argument held to 1 radian.
Complex bandModel (float cutoff, float reso, double hz, double rate)
{
    const auto g = std::tan (std::min (juce::MathConstants<double>::pi * mappedHz (cutoff) / rate, 1.0));
    const Complex p (0.0, std::tan (juce::MathConstants<double>::pi * hz / (2.0 * rate)) / g);
    return p / (p * p + damping (reso) * p + 1.0);
}

// The mode: x 0.7, the three bands mixed to each side, x 1.85, then the amp stage.
Complex resoModel (const ResoSetting& s, double hz, double rate, bool right)
{
    const auto p = s.spread * 0.49 + 0.5;
    const auto a = tabulatedSqrt (p), b = tabulatedSqrt (1.0 - p), c = 0.707;
    const double left[3][3] = { { c, a, b }, { a, c, b }, { a, b, c } };
    const double rightGains[3][3] = { { c, b, a }, { b, c, a }, { b, a, c } };
    const auto* w = right ? rightGains[s.mode] : left[s.mode];
    Complex sum;

    for (int k = 0; k < 3; ++k)
        sum += w[k] * bandModel (s.bands[k], s.reso, hz, rate);

    return 0.7 * 1.85 * sum * ampStageGain();
}
} // namespace

TEST (ResoMode, ResponseAndStereoMixFollowTheFormulas)
{
    struct Case { double rate; ResoSetting setting; };

    const Case cases[] = {
        { 44100.0, { 0, { 0.5f, 0.5f, 0.5f }, 0.0f, 0.0f } },     // the defaults: +2.24 dB at 1517.9 Hz
        { 44100.0, { 0, { 0.3f, 0.5f, 0.7f }, 0.7f, 0.0f } },
        { 44100.0, { 1, { 0.35f, 0.55f, 0.7f }, 0.5f, 1.0f } },   // spread fully: BP1 left, BP3 right
        { 96000.0, { 2, { 0.25f, 0.6f, 0.45f }, 0.85f, 0.6f } },
        { 22050.0, { 1, { 0.4f, 0.2f, 0.95f }, 0.6f, 0.3f } },    // BP3 held where tan reaches 1 radian
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (describe (c.setting) + " at " + juce::String (c.rate));
        FilterHost host (c.rate);
        ASSERT_TRUE (host.loaded());
        apply (host, c.setting);
        host.settle();

        for (const auto& g : host.measure (logGrid (40.0, 0.4 * c.rate, 6), 0.02f))
        {
            for (const auto right : { false, true })
            {
                const auto expected = toDb (resoModel (c.setting, g.hz, c.rate, right));

                if (expected > -40.0)
                {
                    EXPECT_NEAR (toDb (right ? g.right : g.left), expected, 0.15) << (right ? "right " : "left ") << g.hz << " Hz";
                }
            }
        }
    }
}

TEST (ResoMode, PeaksSitAtTwiceTheMappedFrequency)
{
    struct Case { double rate; float cutoff; float reso; };

    for (const auto c : { Case { 44100.0, 0.3f, 0.9f }, Case { 44100.0, 0.5f, 0.6f }, Case { 96000.0, 0.7f, 0.9f },
                          Case { 48000.0, 0.15f, 0.8f } })
    {
        SCOPED_TRACE (juce::String (c.cutoff) + " at " + juce::String (c.rate));
        FilterHost host (c.rate);
        ASSERT_TRUE (host.loaded());
        const ResoSetting s { 0, { c.cutoff, c.cutoff, c.cutoff }, c.reso, 0.0f };
        apply (host, s);
        host.settle();

        const auto centre = 2.0 * mappedHz (c.cutoff);
        const auto grid = logGrid (centre / std::pow (2.0, 0.25), centre * std::pow (2.0, 0.25), 96);
        const auto db = dbOf (host.measure (grid, 0.005f), Channel::left);
        const auto top = (size_t) (std::max_element (db.begin(), db.end()) - db.begin());

        // At its centre a band passes 1 / k; the three coincide, mixed c + A + B to each side.
        EXPECT_NEAR (std::log2 (grid[top] / centre), 0.0, 1.5 / 96.0);
        EXPECT_NEAR (db[top], toDb (0.7 * 1.85 * (0.707 + 2.0 * tabulatedSqrt (0.5)) / damping (c.reso) * ampStageGain()), 0.2);
    }
}

TEST (ResoMode, SpreadMovesTheOuterBandsApart)
{
    // Mode 0 keeps BP1 in the centre; BP2 leans left and BP3 right by sqrt (p) : sqrt (1 - p).
    constexpr double rate = 44100.0;
    FilterHost host (rate);
    ASSERT_TRUE (host.loaded());
    const ResoSetting s { 0, { 0.3f, 0.5f, 0.75f }, 0.95f, 1.0f };
    apply (host, s);
    host.settle();

    const auto a = tabulatedSqrt (0.99), b = tabulatedSqrt (0.01);
    const auto gains = host.measure ({ 2.0 * mappedHz (0.3f), 2.0 * mappedHz (0.5f), 2.0 * mappedHz (0.75f) }, 0.005f);

    EXPECT_NEAR (toDb (gains[0].left) - toDb (gains[0].right), 0.0, 0.05);
    EXPECT_NEAR (toDb (gains[1].left) - toDb (gains[1].right), toDb (a / b), 0.5);
    EXPECT_NEAR (toDb (gains[2].right) - toDb (gains[2].left), toDb (a / b), 0.5);
}

namespace
{
// The times at which the envelope of out falls through half its loudest level, in samples, skipping the
// first `from` samples. The envelope is the largest magnitude within one period of the input tone.
std::vector<double> fallingEdges (const juce::AudioBuffer<float>& out, int period, int from)
{
    const auto n = out.getNumSamples();
    std::vector<float> envelope ((size_t) n, 0.0f);

    for (int i = period; i < n - period; ++i)
        for (int k = -period / 2; k <= period / 2; ++k)
            envelope[(size_t) i] = std::max (envelope[(size_t) i], std::abs (out.getSample (0, i + k)));

    const auto threshold = 0.5f * *std::max_element (envelope.begin() + from, envelope.end() - period);
    std::vector<double> edges;

    for (int i = from + 1; i < n - period; ++i)
    {
        const auto before = envelope[(size_t) i - 1], after = envelope[(size_t) i];

        if (before >= threshold && after < threshold)
            edges.push_back (i - 1 + (before - threshold) / (before - after));
    }

    return edges;
}
} // namespace

TEST (ResoMode, SyncedLfoFollowsTheHostPositionAndItsPhaseOffset)
{
    // All three bands follow LFO1 ("Rect", 1 while its phase is up to 0.5) at "1/4": the centres sit at
    // 0.65 for the first half of every quarter note and at 0.35 for the second. A tone at the upper
    // centre is loud in the first half only, so the envelope falls where the LFO's phase reaches 0.5,
    // or 0.25 with a phase offset of 0.25.
    constexpr double rate = 48000.0, bpm = 120.0;
    const auto quarter = rate * 60.0 / bpm;
    const auto toneHz = 2.0 * mappedHz (0.65f);
    const auto period = (int) std::ceil (rate / toneHz);

    struct Case { double ppq; int blockSize; float phaseOffset; };
    const Case cases[] = { { 0.0, 512, 0.0f }, { 0.3, 512, 0.0f }, { 7.65, 100, 0.0f }, { 1000.4, 333, 0.0f },
                           { 0.0, 512, 0.25f }, { 2.9, 256, 0.25f } };
    double referenceLag = 0.0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "ppq " << c.ppq << ", blocks of " << c.blockSize << ", offset " << c.phaseOffset);
        FilterHost host (rate);
        ASSERT_TRUE (host.loaded());
        apply (host, { 0, { 0.35f, 0.35f, 0.35f }, 0.8f, 0.0f });
        host.set ("reso_cfsmooth", 0.0f);
        host.set ("reso_lfo_dep", 0.3f);
        host.set ("reso_lfo_wave", 6.0f);
        host.set ("reso_lfo_sync", 1.0f);
        host.set ("reso_lfo_syncrate", 12.0f);
        host.set ("reso_lfo_phase", c.phaseOffset);
        host.settle();

        qvhost::RenderSettings settings;
        settings.blockSize = c.blockSize;
        settings.withTransport = true;
        settings.transport.playing = true;
        settings.transport.bpm = bpm;
        settings.transport.ppqPosition = c.ppq;
        const auto out = qvhost::render (host.get(), host.sine (toneHz, (int) (2.5 * rate), 0.01f), rate, settings);

        const auto edges = fallingEdges (out, period, (int) (0.3 * rate));
        ASSERT_GE (edges.size(), 3u);

        for (auto t : edges)
        {
            // Where in its quarter note the edge lies, behind where the LFO's value falls.
            const auto position = c.ppq + t / quarter;
            auto lag = position - std::floor (position) - (0.5 - c.phaseOffset);
            lag -= std::round (lag);

            if (&c == cases)
                referenceLag = lag;

            // The table's step, the glide of the centres and the oversampler move the fall by a few
            // milliseconds at most, by the same amount in every case.
            EXPECT_LT (std::abs (lag), 0.01);
            EXPECT_NEAR (lag, referenceLag, 0.001) << "edge at " << t;
        }
    }
}
