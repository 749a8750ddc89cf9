// The state-variable filter section behind the equaliser and the effects' tone and shelf filters: its
// designs answer exactly as the audio EQ cookbook's (and the framework's) bilinear biquads, written out
// here in double precision, within 0.01 dB; the equaliser's bands hold those responses at their
// settings; and a design that moves while a tone passes leaves no transient.
#include "engine/QvTarvex_Eq.h"
#include "shared_dsp/TptFilterSection.h"
#include "effects/FxIirFilter.h"
#include "shared_dsp/ValueCurves.h"

#include <gtest/gtest.h>

#include <complex>

namespace
{
using Complex = std::complex<double>;
constexpr double pi = juce::MathConstants<double>::pi;

// A biquad's (or first-order section's) response at hz: {b0, b1, b2, a0, a1, a2}.
double biquadDb (const std::array<double, 6>& c, double hz, double rate)
{
    const auto z1 = std::polar (1.0, -2.0 * pi * hz / rate);
    const auto z2 = z1 * z1;
    const auto h = (c[0] + c[1] * z1 + c[2] * z2) / (c[3] + c[4] * z1 + c[5] * z2);
    return 20.0 * std::log10 (std::abs (h));
}

// The cookbook's designs, A = sqrt (gain factor), w = 2 pi f / rate.
std::array<double, 6> peakDesign (double rate, double f, double q, double gain)
{
    const auto a = std::sqrt (gain), w = 2.0 * pi * f / rate, alpha = std::sin (w) / (2.0 * q);
    return { 1.0 + alpha * a, -2.0 * std::cos (w), 1.0 - alpha * a, 1.0 + alpha / a, -2.0 * std::cos (w), 1.0 - alpha / a };
}

std::array<double, 6> shelfDesign (bool high, double rate, double f, double q, double gain)
{
    const auto a = std::sqrt (gain), w = 2.0 * pi * f / rate, c = std::cos (w);
    const auto beta = std::sin (w) * std::sqrt (a) / q;
    const auto s = high ? 1.0 : -1.0;
    return { a * ((a + 1.0) + s * (a - 1.0) * c + beta), -2.0 * s * a * ((a - 1.0) + s * (a + 1.0) * c),
             a * ((a + 1.0) + s * (a - 1.0) * c - beta), (a + 1.0) - s * (a - 1.0) * c + beta,
             2.0 * s * ((a - 1.0) - s * (a + 1.0) * c), (a + 1.0) - s * (a - 1.0) * c - beta };
}

std::array<double, 6> firstOrderDesign (bool high, double rate, double f)
{
    const auto n = std::tan (pi * f / rate);
    return high ? std::array<double, 6> { 1.0, -1.0, 0.0, n + 1.0, n - 1.0, 0.0 }
                : std::array<double, 6> { n, n, 0.0, n + 1.0, n - 1.0, 0.0 };
}

// The measured gain in dB of a processor of stereo blocks for a steady sine at hz: a long settle, then a
// Hann-windowed single-bin reading of input and output.
template <typename Process>
double measuredDb (Process&& process, double hz, double rate)
{
    const auto settle = (int) (0.5 * rate), length = (int) (0.5 * rate);
    juce::AudioBuffer<float> audio (2, settle + length);

    for (int i = 0; i < audio.getNumSamples(); ++i)
        for (int ch = 0; ch < 2; ++ch)
            audio.setSample (ch, i, 0.25f * (float) std::sin (2.0 * pi * hz * i / rate));

    const auto input = audio;

    for (int start = 0; start < audio.getNumSamples(); start += 512)
    {
        const auto n = juce::jmin (512, audio.getNumSamples() - start);
        float* channels[2] { audio.getWritePointer (0, start), audio.getWritePointer (1, start) };
        process (channels, n);
    }

    const auto tone = [&] (const juce::AudioBuffer<float>& b, int ch)
    {
        Complex sum;

        for (int i = 0; i < length; ++i)
        {
            const auto window = 0.5 - 0.5 * std::cos (2.0 * pi * (i + 0.5) / length);
            sum += window * (double) b.getSample (ch, settle + i) * std::polar (1.0, -2.0 * pi * hz * i / rate);
        }

        return std::abs (sum);
    };

    EXPECT_NEAR (tone (audio, 0), tone (audio, 1), 1.0e-6 * tone (audio, 0)) << "the channels differ";
    return 20.0 * std::log10 (tone (audio, 0) / tone (input, 0));
}

const std::vector<double> probes { 20.0, 55.0, 110.0, 330.0, 800.0, 1500.0, 3000.0, 6000.0, 12000.0, 18000.0 };
} // namespace

TEST (TptFilterSection, DesignsAnswerAsTheCookbookBiquads)
{
    using Section = TptFilterSection;

    struct Case
    {
        const char* name;
        Section::Design design;
        std::array<double, 6> biquad;
    };

    for (const auto rate : { 44100.0, 96000.0 })
    {
        const Case cases[] = {
            { "peak 1264.9 Hz +12 dB Q 0.73", Section::peak (rate, 1264.9f, 0.73f, 3.98107f), peakDesign (rate, 1264.9, 0.73, 3.98107) },
            { "peak 20 Hz -12 dB Q 0.5", Section::peak (rate, 20.0f, 0.5f, 0.251189f), peakDesign (rate, 20.0, 0.5, 0.251189) },
            { "peak 300 Hz +7 dB Q 0.5", Section::peak (rate, 300.0f, 0.5f, 2.23872f), peakDesign (rate, 300.0, 0.5, 2.23872) },
            { "high shelf 4472.1 Hz +12 dB", Section::highShelf (rate, 4472.1f, 0.71f, 3.98107f), shelfDesign (true, rate, 4472.1, 0.71, 3.98107) },
            { "high shelf 1000 Hz -12 dB", Section::highShelf (rate, 1000.0f, 0.71f, 0.251189f), shelfDesign (true, rate, 1000.0, 0.71, 0.251189) },
            { "high shelf 660 Hz -8 dB", Section::highShelf (rate, 660.0f, 0.71f, 0.398107f), shelfDesign (true, rate, 660.0, 0.71, 0.398107) },
            { "low shelf 800 Hz +8 dB", Section::lowShelf (rate, 800.0f, 0.71f, 2.51189f), shelfDesign (false, rate, 800.0, 0.71, 2.51189) },
            { "low shelf 800 Hz -8 dB", Section::lowShelf (rate, 800.0f, 0.71f, 0.398107f), shelfDesign (false, rate, 800.0, 0.71, 0.398107) },
            { "low-pass 2000 Hz", Section::firstOrderLowPass (rate, 2000.0f), firstOrderDesign (false, rate, 2000.0) },
            { "high-pass 150 Hz", Section::firstOrderHighPass (rate, 150.0f), firstOrderDesign (true, rate, 150.0) },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << c.name << " at " << rate);
            Section section;
            section.setDesign (c.design);

            for (const auto hz : probes)
            {
                if (hz > 0.45 * rate)
                    continue;

                section.reset();
                const auto db = measuredDb ([&] (float* const* channels, int n) { section.process (channels, 2, n); }, hz, rate);
                EXPECT_NEAR (db, biquadDb (c.biquad, hz, rate), 0.01) << hz << " Hz";
            }
        }
    }
}

TEST (TptFilterSection, TheEffectFiltersAreThoseDesigns)
{
    // The slot's pair as a unit sets it, run as the units run it: one cascade over the block.
    constexpr double rate = 48000.0;
    FxFilterPair pair;
    pair[0].setLowShelf (rate, 800.0f, 0.71f, 2.51189f);
    pair[1].setHighShelf (rate, 660.0f, 0.71f, 0.398107f);

    for (const auto hz : probes)
    {
        for (auto& f : pair)
            f.reset();

        const auto db = measuredDb ([&] (float* const* channels, int n)
                                    {
                                        FxIirFilter::processCascade (pair, juce::dsp::AudioBlock<float> (channels, 2, (size_t) n), n);
                                    }, hz, rate);
        EXPECT_NEAR (db, biquadDb (shelfDesign (false, rate, 800.0, 0.71, 2.51189), hz, rate)
                             + biquadDb (shelfDesign (true, rate, 660.0, 0.71, 0.398107), hz, rate), 0.01) << hz << " Hz";
    }
}

TEST (QvTarvex_Eq, BandsHoldTheCookbookResponses)
{
    // Low peak (Q 0.5, 20..300 Hz), mid peak (Q 0.73, 160 Hz..10 kHz), high shelf (Q 0.71, 1..20 kHz),
    // each -12..+12 dB: gain value g gives 24 g - 12 dB, frequency value f the band's log range.
    struct Case { float lowGain, lowFreq, midGain, midFreq, highGain, highFreq; };

    for (const auto rate : { 44100.0, 96000.0 })
        for (const auto c : { Case { 1.0f, 0.5f, 0.0f, 0.5f, 1.0f, 0.5f }, Case { 0.2f, 1.0f, 0.8f, 0.1f, 0.0f, 0.0f },
                              Case { 0.5f, 0.0f, 1.0f, 1.0f, 0.7f, 0.9f } })
        {
            QvTarvex_Eq eq;
            const float values[] { c.lowGain, c.lowFreq, c.midGain, c.midFreq, c.highGain, c.highFreq };

            for (int k = 0; k < 6; ++k)
                eq.setParameter (k, values[k]);

            eq.prepare (rate);
            const auto factor = [] (float g) { return std::pow (10.0, (24.0 * g - 12.0) / 20.0); };
            const auto low = peakDesign (rate, curveLogRange (c.lowFreq, 20.0f, 300.0f), 0.5, factor (c.lowGain));
            const auto mid = peakDesign (rate, curveLogRange (c.midFreq, 160.0f, 10000.0f), 0.73, factor (c.midGain));
            const auto high = shelfDesign (true, rate, curveLogRange (c.highFreq, 1000.0f, 20000.0f), 0.71, factor (c.highGain));

            for (const auto hz : probes)
            {
                eq.reset();
                const auto db = measuredDb ([&] (float* const* channels, int n)
                                            {
                                                juce::dsp::AudioBlock<float> block (channels, 2, (size_t) n);
                                                eq.updateCoefficients();
                                                eq.process (juce::dsp::ProcessContextReplacing<float> (block));
                                            }, hz, rate);
                EXPECT_NEAR (db, biquadDb (low, hz, rate) + biquadDb (mid, hz, rate) + biquadDb (high, hz, rate), 0.01)
                    << hz << " Hz at " << rate;
            }
        }
}

TEST (TptFilterSection, AMovingDesignLeavesNoTransient)
{
    // A 110 Hz tone through a high shelf at 4.4 kHz whose gain jumps between -12 and +12 dB every 64
    // samples: the shelf barely touches the tone, and so must its moves. (A direct form whose
    // coefficients jump answers with a click at every move.)
    constexpr double rate = 44100.0;
    TptFilterSection shelf;
    juce::AudioBuffer<float> audio (2, 64);
    std::array<float, 2> history {};
    float largest = 0.0f;

    for (int b = 0; b < 400; ++b)
    {
        for (int i = 0; i < 64; ++i)
            for (int ch = 0; ch < 2; ++ch)
                audio.setSample (ch, i, 0.5f * (float) std::sin (2.0 * pi * 110.0 * (b * 64 + i) / rate));

        shelf.setDesign (TptFilterSection::highShelf (rate, 4472.1f, 0.71f, b % 2 == 0 ? 0.251189f : 3.98107f));
        float* channels[2] { audio.getWritePointer (0), audio.getWritePointer (1) };
        shelf.process (channels, 2, 64);

        for (int i = 0; i < 64; ++i)
        {
            const auto x = audio.getSample (0, i);

            if (b > 10)
                largest = std::max (largest, std::abs (x - 2.0f * history[1] + history[0]));

            history = { history[1], x };
        }
    }

    // The tone's own second difference is 0.5 (2 pi 110 / rate)^2 = 0.00012; the equaliser's former
    // direct form gave 0.11 for one such jump heard through the plug-in. Smooth is within three times
    // the tone's plus 0.003.
    EXPECT_LT (largest, 3.0f * 0.00012f + 0.003f);
}
