// The crossover mode measured through the built plug-in: the sum of the bands, each band with its split
// points, mute, solo and bypass, and the width identities.
#include "support/ResponseMeasurement.h"
#include "shared_dsp/ValueCurves.h"

using namespace qvtest;

namespace
{
const char* const bandNames[] = { "low", "mid", "high" };

struct XoverSetting
{
    float lowMid = 0.5f;                        // xover_xfreq_lowmid
    float midHigh = 0.5f;                       // xover_xfreq_midhigh
    bool bypass[3] { false, false, false };     // xover_<band>_byp
    bool mute[3] { false, false, false };       // xover_<band>_mute
    int solo = -1;                              // xover_<band>_solo, through the parameters' interlock
};

void apply (FilterHost& host, const XoverSetting& s)
{
    host.set ("filt_mode", 2.0f);
    host.set ("xover_xfreq_lowmid", s.lowMid);
    host.set ("xover_xfreq_midhigh", s.midHigh);

    for (int b = 0; b < 3; ++b)
    {
        if (s.bypass[b])
            host.set (juce::String ("xover_") + bandNames[b] + "_byp", 1.0f);

        if (s.mute[b])
            host.set (juce::String ("xover_") + bandNames[b] + "_mute", 1.0f);
    }

    if (s.solo >= 0)
        host.set (juce::String ("xover_") + bandNames[s.solo] + "_solo", 1.0f);

    // The solo/mute interlock answers on the plug-in's message thread at its next poll, which runs late
    // on a busy machine: wait until the other bands' mutes show its answer.
    for (int b = 0; b < 3; ++b)
    {
        if (s.solo < 0 || b == s.solo)
            continue;

        const auto index = host.index (juce::String ("xover_") + bandNames[b] + "_mute");

        EXPECT_TRUE (qvtest::waitFor (host.get(), [&] { return host.get().getParameter (index) >= 0.5f; })) << bandNames[b] << " not muted";
    }

    host.get().pumpMessages (50);
    qvtest::deliverPendingMessages();
}

juce::String describe (const XoverSetting& s)
{
    juce::String text ("split " + juce::String (s.lowMid) + " / " + juce::String (s.midHigh));

    for (int b = 0; b < 3; ++b)
        text << " " << bandNames[b] << (s.bypass[b] ? " byp" : "") << (s.mute[b] ? " mute" : "") << (s.solo == b ? " solo" : "");

    return text;
}

double lowMidHz (float v) { return curveLogRange (v, 50.0f, 1300.0f); }
double midHighHz (float v) { return curveLogRange (v, 1400.0f, 14000.0f); }

// A section at split frequency f, seen through the bilinear transform: s = j tan (pi hz / rate) /
// tan (pi f / rate), the frequency held to 0.45 x rate.
Complex sectionS (double hz, double f, double rate)
{
    return { 0.0, std::tan (juce::MathConstants<double>::pi * hz / rate)
                  / std::tan (juce::MathConstants<double>::pi * std::min (f, 0.45 * rate) / rate) };
}

Complex lowPass (Complex s) { return 1.0 / ((1.0 + s) * (1.0 + s)); }
Complex highPass (Complex s) { return -s * s / ((1.0 + s) * (1.0 + s)); }
Complex allpass (Complex s) { return (1.0 - s) / (1.0 + s); }

// A processed band at its defaults, both channels alike: the sine drive's small-signal gain, the
// centred pan, x 1.3.
double processedBandGain() { return sineDriveGain (0.0) * tabulatedSqrt (0.5) * 1.3; }

// The three bands of one channel, each as the splitter delivers it.
std::array<Complex, 3> bands (const XoverSetting& s, double hz, double rate)
{
    const auto s1 = sectionS (hz, lowMidHz (s.lowMid), rate);
    const auto s2 = sectionS (hz, midHighHz (s.midHigh), rate);
    return { allpass (s2) * lowPass (s1), lowPass (s2) * highPass (s1), highPass (s2) * highPass (s1) };
}

Complex xoverModel (const XoverSetting& s, double hz, double rate)
{
    const auto split = bands (s, hz, rate);
    Complex sum;

    for (int b = 0; b < 3; ++b)
    {
        const auto muted = s.mute[b] || (s.solo >= 0 && s.solo != b);

        if (! muted)
            sum += split[(size_t) b] * (s.bypass[b] ? 1.0 : processedBandGain());
    }

    return sum * ampStageGain();
}
} // namespace

TEST (XoverMode, BypassedBandsAddUpToAFlatResponse)
{
    struct Case { double rate; float lowMid, midHigh; };

    // At 22.05 and 24 kHz the upper split point of 14 kHz lies above half the rate.
    for (const auto c : { Case { 44100.0, 0.5f, 0.5f }, Case { 44100.0, 0.0f, 1.0f }, Case { 96000.0, 1.0f, 0.0f },
                          Case { 22050.0, 0.3f, 1.0f }, Case { 24000.0, 0.7f, 1.0f }, Case { 192000.0, 0.5f, 1.0f } })
    {
        SCOPED_TRACE (testing::Message() << c.lowMid << " / " << c.midHigh << " at " << c.rate);
        FilterHost host (c.rate);
        ASSERT_TRUE (host.loaded());
        XoverSetting s { c.lowMid, c.midHigh, { true, true, true } };
        apply (host, s);
        host.settle();

        for (const auto& g : host.measure (logGrid (20.0, 0.45 * c.rate, 6)))
        {
            EXPECT_NEAR (toDb (g.left), toDb (ampStageGain()), 0.1) << g.hz << " Hz";
            EXPECT_NEAR (toDb (g.right), toDb (ampStageGain()), 0.1) << g.hz << " Hz";
        }
    }
}

TEST (XoverMode, BandsMutesAndSolosFollowTheSplitFormulas)
{
    struct Case { double rate; XoverSetting setting; };

    const Case cases[] = {
        { 44100.0, {} },                                                      // processed, all in: flat
        { 44100.0, { 0.5f, 0.5f, {}, { false, true, false } } },               // mid muted
        { 44100.0, { 0.5f, 0.5f, {}, {}, 0 } },                                // low solo
        { 44100.0, { 0.2f, 0.8f, {}, {}, 2 } },                                // high solo
        { 96000.0, { 0.8f, 0.1f, {}, {}, 1 } },                                // mid solo, narrow
        { 44100.0, { 0.4f, 0.6f, { true, false, false }, {}, 0 } },            // low solo, bypassed
        { 22050.0, { 0.5f, 1.0f, { false, true, false }, { true, false, false } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (describe (c.setting) + " at " + juce::String (c.rate));
        FilterHost host (c.rate);
        ASSERT_TRUE (host.loaded());
        apply (host, c.setting);
        host.settle();

        for (const auto& g : host.measure (logGrid (20.0, 0.4 * c.rate, 6)))
        {
            const auto expected = toDb (xoverModel (c.setting, g.hz, c.rate));

            if (expected > -40.0)
            {
                EXPECT_NEAR (toDb (g.left), expected, 0.1) << g.hz << " Hz";
                EXPECT_NEAR (toDb (g.right), expected, 0.1) << g.hz << " Hz";
            }
        }
    }
}

TEST (XoverMode, EachOuterBandIsHalvedAtItsOwnSplitPoint)
{
    struct Case { int band; float lowMid, midHigh; };

    for (const auto c : { Case { 0, 0.5f, 0.5f }, Case { 0, 0.1f, 0.9f }, Case { 2, 0.5f, 0.5f }, Case { 2, 0.9f, 0.2f } })
    {
        SCOPED_TRACE (testing::Message() << bandNames[c.band] << " " << c.lowMid << " / " << c.midHigh);
        FilterHost host (44100.0);
        ASSERT_TRUE (host.loaded());
        XoverSetting s { c.lowMid, c.midHigh, { true, true, true } };
        s.solo = c.band;
        apply (host, s);
        host.settle();

        // About 254.95 Hz and 4427.19 Hz at the centre of the knobs. The high band has also passed the
        // lower split point's high-pass, which leaves it a little below full level at the upper one.
        const auto splitHz = c.band == 0 ? lowMidHz (c.lowMid) : midHighHz (c.midHigh);
        const auto lowerHighPass = c.band == 0 ? 1.0 : std::abs (highPass (sectionS (splitHz, lowMidHz (c.lowMid), 44100.0)));
        const auto g = host.measure ({ splitHz }, 0.05f).front();
        EXPECT_NEAR (toDb (g.left), toDb (0.5 * lowerHighPass * ampStageGain()), 0.05);
    }
}

TEST (XoverMode, WidthScalesTheSideSignal)
{
    // A left-only input (left = mid + side, right = mid - side with mid = side = x / 2): the width w =
    // 2 x "_width" gives right / left = (1 - 2w) / (1 + 2w) in every band. With a width depth set the
    // width is held to 0..1, so a knob at 1 then widens like 0.5.
    struct Case { float width; bool depthSet; double rightOverLeft; };

    const Case cases[] = { { 0.5f, false, -1.0 / 3.0 }, { 0.25f, false, 0.0 }, { 0.0f, false, 1.0 },
                           { 1.0f, false, -0.6 }, { 0.1f, false, 0.6 / 1.4 }, { 1.0f, true, -1.0 / 3.0 } };
    constexpr double rate = 44100.0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "width " << c.width << (c.depthSet ? " with a depth" : ""));
        FilterHost host (rate);
        ASSERT_TRUE (host.loaded());
        apply (host, {});

        for (auto* band : bandNames)
        {
            host.set (juce::String ("xover_") + band + "_width", c.width);
            host.set (juce::String ("xover_") + band + "_width_mod1", c.depthSet ? 0.75f : 0.5f);
        }

        host.settle();

        for (const auto hz : { 100.0, 1000.0, 8000.0 })
        {
            auto input = host.sine (hz, (int) (0.4 * rate), 0.05f);
            input.clear (1, 0, input.getNumSamples());
            const auto out = host.render (input);
            const auto start = (int) (0.2 * rate), length = (int) (0.2 * rate);
            const auto left = toneAt (out.getReadPointer (0, start), length, hz, rate);
            const auto right = toneAt (out.getReadPointer (1, start), length, hz, rate);
            const auto ratio = right / left;

            EXPECT_NEAR (ratio.real(), c.rightOverLeft, 1.0e-3) << hz << " Hz";
            EXPECT_NEAR (ratio.imag(), 0.0, 1.0e-3) << hz << " Hz";
        }
    }
}
