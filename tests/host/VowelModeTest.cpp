// The vowel mode measured through the built plug-in: the formant voices against the formant table and
// the band-pass formula, the vowel's modulation, and voices switched on and off.
#include "support/FormantTableCopy.h"
#include "support/ResponseMeasurement.h"

using namespace qvtest;

namespace
{
struct Voice
{
    int vowel = 0;        // _vowel
    int character = 0;    // _char
    float reso = 0.5f;    // _reso
};

void applyVoice (FilterHost& host, int index, const Voice& v)
{
    const auto id = "vowel_v" + juce::String (index + 1);
    host.set (id + "_onoff", 1.0f);
    host.set (id + "_vowel", (float) v.vowel);
    host.set (id + "_char", (float) v.character);
    host.set (id + "_reso", v.reso);
}

double damping (float reso) { return 0.091 + 0.409 * std::pow (1.0 - reso, 1.6); }

// A band: the trapezoidal state-variable band-pass at the host rate, the bilinear image of
// s / (s^2 + k s + 1) with k = 1 / Q.
Complex bandPass (double centreHz, double k, double hz, double rate)
{
    const Complex p (0.0, std::tan (juce::MathConstants<double>::pi * hz / rate)
                          / std::tan (juce::MathConstants<double>::pi * centreHz / rate));
    return p / (p * p + k * p + 1.0);
}

// One voice at its default pan and level: band 0 at half the input and -28 dB, bands 1 to 3 at the
// vowel's levels, the sum doubled, the centred pan, x 1.3.
Complex voiceModel (const Voice& v, double hz, double rate)
{
    const auto k = damping (v.reso);
    const auto* f = formantHz[v.vowel][v.character];
    auto sum = 0.5 * std::pow (10.0, -1.4) * bandPass (f[0], k, hz, rate);

    for (int b = 1; b < 4; ++b)
        sum += std::pow (10.0, formantDb[v.vowel][b - 1] / 20.0) * bandPass (f[b], k, hz, rate);

    return 2.0 * sum * tabulatedSqrt (0.5) * 1.3;
}

// Checks the measured response against the sum of the voices over the range the formants span.
void expectVoices (FilterHost& host, const std::vector<Voice>& voices)
{
    const auto grid = logGrid (60.0, std::min (8000.0, 0.4 * host.rate), 12);
    const auto gains = host.measure (grid, 0.01f);
    double loudest = -200.0;
    std::vector<double> expected;

    for (auto& g : gains)
    {
        Complex sum;

        for (auto& v : voices)
            sum += voiceModel (v, g.hz, host.rate);

        expected.push_back (toDb (sum * ampStageGain()));
        loudest = std::max (loudest, expected.back());
    }

    for (size_t k = 0; k < gains.size(); ++k)
    {
        if (expected[k] > loudest - 40.0)
        {
            EXPECT_NEAR (toDb (gains[k].left), expected[k], 0.15) << gains[k].hz << " Hz";
            EXPECT_NEAR (toDb (gains[k].right), expected[k], 0.15) << gains[k].hz << " Hz";
        }
    }
}

// The frequency of the largest response within a third of an octave around hz.
double peakNear (FilterHost& host, double hz)
{
    const auto grid = logGrid (hz / std::pow (2.0, 1.0 / 6.0), hz * std::pow (2.0, 1.0 / 6.0), 144);
    const auto gains = host.measure (grid, 0.005f);
    const auto top = std::max_element (gains.begin(), gains.end(),
                                       [] (const StereoGain& a, const StereoGain& b) { return std::abs (a.left) < std::abs (b.left); });
    return top->hz;
}
} // namespace

TEST (VowelMode, FormantsFollowTheTableAndTheBandFormula)
{
    struct Case { double rate; Voice voice; };

    const Case cases[] = {
        { 44100.0, { 0, 0, 0.5f } },    // the defaults
        { 44100.0, { 4, 1, 0.8f } },
        { 48000.0, { 9, 2, 0.3f } },
        { 96000.0, { 7, 0, 1.0f } },
        { 22050.0, { 3, 2, 0.6f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "vowel " << c.voice.vowel << ", character " << c.voice.character
                                         << ", reso " << c.voice.reso << " at " << c.rate);
        FilterHost host (c.rate);
        ASSERT_TRUE (host.loaded());
        host.set ("filt_mode", 4.0f);
        applyVoice (host, 0, c.voice);
        host.settle();
        expectVoices (host, { c.voice });
    }
}

TEST (VowelMode, StrongFormantsPeakAtTheTableFrequencies)
{
    struct Case { int vowel, character; };

    for (const auto c : { Case { 0, 0 }, Case { 4, 0 }, Case { 5, 1 }, Case { 8, 2 }, Case { 2, 1 } })
    {
        SCOPED_TRACE (testing::Message() << "vowel " << c.vowel << ", character " << c.character);
        FilterHost host (44100.0);
        ASSERT_TRUE (host.loaded());
        host.set ("filt_mode", 4.0f);
        applyVoice (host, 0, { c.vowel, c.character, 1.0f });
        host.settle();

        // The first formant always, the second where it is within 12 dB of the first.
        for (int b = 1; b <= 2; ++b)
        {
            if (b == 1 || formantDb[c.vowel][1] >= formantDb[c.vowel][0] - 12.0)
            {
                const auto hz = formantHz[c.vowel][c.character][b];
                EXPECT_NEAR (std::log2 (peakNear (host, hz) / hz), 0.0, 0.02) << "formant " << b;
            }
        }
    }
}

TEST (VowelMode, EveryVowelAndCharacterAnswersAtItsBandsAsTheTableSays)
{
    // All thirty vowel and character pairs with the sharpest bands (Q 11): at each band's table frequency
    // and a little either side the response is the four bands' sum, so a band off by a few per cent
    // shows by decibels wherever it leads.
    FilterHost host (44100.0);
    ASSERT_TRUE (host.loaded());
    host.set ("filt_mode", 4.0f);
    host.settle();

    for (int vowel = 0; vowel < 10; ++vowel)
        for (int character = 0; character < 3; ++character)
        {
            SCOPED_TRACE (testing::Message() << "vowel " << vowel << ", character " << character);
            const Voice voice { vowel, character, 1.0f };
            applyVoice (host, 0, voice);
            host.settle (0.3);

            std::vector<double> grid;

            for (int b = 0; b < 4; ++b)
                for (const auto ratio : { 0.97, 1.0, 1.03 })
                    grid.push_back (formantHz[vowel][character][b] * ratio);

            const auto gains = host.measure (grid, 0.01f);
            double loudest = -200.0;

            for (auto& g : gains)
                loudest = std::max (loudest, toDb (voiceModel (voice, g.hz, host.rate) * ampStageGain()));

            for (auto& g : gains)
            {
                const auto expected = toDb (voiceModel (voice, g.hz, host.rate) * ampStageGain());

                if (expected > loudest - 40.0)
                    EXPECT_NEAR (toDb (g.left), expected, 0.15) << g.hz << " Hz";
            }
        }
}

TEST (VowelMode, ModulationMovesTheVowelByUpToNinePlaces)
{
    // MOD1 holds at 1: the LFO's "Rect" at its slowest rate starts a 100 s cycle at its top. The depth d
    // gives the modulation m = 2d - 1, which moves the vowel by trunc (9 m) places, reflected below 0 and
    // wrapped above 9.
    struct Case { int vowel; float depth; int expectedVowel; };

    for (const auto c : { Case { 0, 0.75f, 4 }, Case { 7, 0.6f, 8 }, Case { 1, 0.25f, 3 }, Case { 8, 1.0f, 7 },
                          Case { 2, 0.25f, 2 } })
    {
        SCOPED_TRACE (testing::Message() << "vowel " << c.vowel << ", depth " << c.depth);
        FilterHost host (44100.0);
        ASSERT_TRUE (host.loaded());
        host.set ("filt_mode", 4.0f);
        host.set ("m1_typ", 0.0f);
        host.set ("m1_lfo_wave", 6.0f);
        host.set ("m1_lfo_rate", 0.0f);
        host.set ("m1_lfo_sync", 0.0f);
        host.set ("m1_smth", 0.0f);
        applyVoice (host, 0, { c.vowel, 1, 0.7f });
        host.set ("vowel_v1_vowel_mod1", c.depth);
        host.settle();
        expectVoices (host, { { c.expectedVowel, 1, 0.7f } });
    }
}

TEST (VowelMode, VoicesSwitchOnAndOff)
{
    const Voice a { 4, 1, 0.6f }, b { 6, 2, 0.8f };

    {
        SCOPED_TRACE ("voice 2 alone");
        FilterHost host (44100.0);
        ASSERT_TRUE (host.loaded());
        host.set ("filt_mode", 4.0f);
        applyVoice (host, 1, a);
        host.set ("vowel_v1_onoff", 0.0f);
        host.settle();
        expectVoices (host, { a });
    }

    {
        SCOPED_TRACE ("voices 1 and 3 together");
        FilterHost host (44100.0);
        ASSERT_TRUE (host.loaded());
        host.set ("filt_mode", 4.0f);
        applyVoice (host, 0, a);
        applyVoice (host, 2, b);
        host.settle();
        expectVoices (host, { a, b });
    }

    {
        SCOPED_TRACE ("all voices off");
        FilterHost host (44100.0);
        ASSERT_TRUE (host.loaded());
        host.set ("filt_mode", 4.0f);
        host.set ("vowel_v1_onoff", 0.0f);
        host.settle();
        const auto out = host.render (host.sine (300.0, 8192, 0.5f));
        EXPECT_EQ (out.getMagnitude (0, 0, 8192), 0.0f);
        EXPECT_EQ (out.getMagnitude (1, 0, 8192), 0.0f);
    }
}

TEST (VowelMode, SwitchedOffVoicesFadeOverTheirRampInBlocks)
{
    // The on/off ramp has floor (0.0006 x rate) = 26 steps at 44.1 kHz; voice 1 takes two per block and
    // its weight is 0 in the 13th block, voices 2 and 3 take three and reach 0 in the 9th. The weight
    // moves sample by sample within each block, so that block fades to silence and the voice is silent
    // from the next one on.
    struct Case { int voice; int soundingBlocks; };

    for (const auto c : { Case { 0, 13 }, Case { 1, 9 }, Case { 2, 9 } })
    {
        SCOPED_TRACE (testing::Message() << "voice " << c.voice + 1);
        FilterHost host (44100.0);
        ASSERT_TRUE (host.loaded());
        host.set ("filt_mode", 4.0f);
        host.set ("vowel_v1_onoff", 0.0f);
        applyVoice (host, c.voice, {});
        host.settle();

        host.set ("vowel_v" + juce::String (c.voice + 1) + "_onoff", 0.0f);
        const auto out = host.render (host.sine (270.0, 20 * 512, 0.5f));
        int sounding = 0;

        for (int block = 0; block < 20; ++block)
            if (out.getMagnitude (0, block * 512, 512) > 0.0f)
                sounding = block + 1;

        EXPECT_EQ (sounding, c.soundingBlocks);
        EXPECT_GT (out.getMagnitude (0, (c.soundingBlocks - 1) * 512, 512), 0.0f);
    }
}
