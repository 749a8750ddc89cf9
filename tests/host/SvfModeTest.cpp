// The state-variable filter mode measured through the built plug-in: responses of both cores against
// their analogue prototypes, resonance, stereo offset and drive.
#include "support/ResponseMeasurement.h"
#include "shared_dsp/ValueCurves.h"

using namespace qvtest;

namespace
{
struct SvfSetting
{
    int type = 0;            // svf_ftype
    float cutoff = 1.0f;     // svf_cf
    float mode = 0.0f;       // svf_mode
    float reso = 0.0f;       // svf_reso
    float offset = 0.5f;     // svf_offset
    float range = 0.0f;      // svf_offset_range, raw 0..2
    float drive = 0.0f;      // svf_drive
    bool post = false;       // svf_drive_prepost
};

void apply (FilterHost& host, const SvfSetting& s)
{
    host.set ("filt_mode", 0.0f);
    host.set ("svf_ftype", (float) s.type);
    host.set ("svf_cf", s.cutoff);
    host.set ("svf_mode", s.mode);
    host.set ("svf_reso", s.reso);
    host.set ("svf_offset", s.offset);
    host.set ("svf_offset_range", s.range);
    host.set ("svf_drive", s.drive);
    host.set ("svf_drive_prepost", s.post ? 1.0f : 0.0f);
}

// The cutoff in Hz each channel's coefficients are computed from.
double channelCutoffHz (const SvfSetting& s, bool left, double rate)
{
    auto hz = (double) curveLogRange (s.cutoff, 26.0f, 20065.0f);

    if (left)
        hz = juce::jlimit (26.0, 20065.0, hz * std::pow (2.0, (s.range + 1.0) * (2.0 * s.offset - 1.0)));

    return s.type == 1 ? std::min (hz, 0.455 * rate) : hz;
}

// Damping of the prototype s^2 + d s + 1.
double damping (const SvfSetting& s)
{
    if (s.type == 0)
        return std::max (0.001, 2.0 - 2.0 * (0.868 * std::pow (s.reso, 0.21) + 0.13));

    return 2.0 * std::max (0.005, 1.0 - std::pow (0.985 * s.reso + 0.01, 0.92));
}

// The mode, from the analogue prototype: both cores are trapezoidal (bilinear) integrations running at
// twice the host rate, with the prewarped gain tan (f / rate) in Type1 and tan (pi f / rate) in Type2.
Complex svfModel (const SvfSetting& s, double hz, double rate, bool left)
{
    const auto f = channelCutoffHz (s, left, rate);
    const auto g = s.type == 0 ? std::tan (std::min (f / rate, 1.0)) : std::tan (juce::MathConstants<double>::pi * f / rate);
    const Complex p (0.0, std::tan (juce::MathConstants<double>::pi * hz / (2.0 * rate)) / g);
    const auto m = (double) s.mode;
    double low = 0.0, band = 0.0, high = 0.0;

    if (m <= 0.0)        low = 1.0;
    else if (m < 0.5)    { low = tabulatedSqrt (1.0 - 2.0 * m); band = tabulatedSqrt (2.0 * m); }
    else if (m == 0.5)   band = 1.0;
    else if (m < 1.0)    { band = tabulatedSqrt (2.0 - 2.0 * m); high = tabulatedSqrt (2.0 * m - 1.0); }
    else                 high = 1.0;

    return (low + band * p + high * p * p) / (p * p + damping (s) * p + 1.0) * sineDriveGain (s.drive) * ampStageGain();
}

juce::String describe (const SvfSetting& s)
{
    return "type " + juce::String (s.type) + " cf " + juce::String (s.cutoff) + " mode " + juce::String (s.mode)
         + " reso " + juce::String (s.reso) + " offset " + juce::String (s.offset) + " range " + juce::String (s.range);
}
} // namespace

TEST (SvfMode, ResponseFollowsTheFilterFormulas)
{
    struct Case { double rate; SvfSetting setting; };

    const Case cases[] = {
        { 44100.0, { 0, 0.5f, 0.0f, 0.0f } },                    // Type1 low-pass
        { 44100.0, { 0, 0.5f, 1.0f, 0.0f } },                    // Type1 high-pass: the other morph end
        { 44100.0, { 0, 0.5f, 0.5f, 0.6f } },                    // band-pass with resonance
        { 44100.0, { 0, 0.4f, 0.25f, 0.3f } },                   // low-pass / band-pass blend
        { 44100.0, { 0, 0.6f, 0.75f, 0.3f } },                   // band-pass / high-pass blend
        { 44100.0, { 1, 0.4f, 0.0f, 0.0f } },                    // Type2 low-pass
        { 44100.0, { 1, 0.4f, 1.0f, 0.7f } },                    // Type2 high-pass with resonance
        { 44100.0, { 0, 0.45f, 0.0f, 0.2f, 1.0f, 0.0f } },       // left one octave up
        { 44100.0, { 1, 0.5f, 0.5f, 0.5f, 0.0f, 2.0f } },        // left three octaves down
        { 96000.0, { 0, 0.7f, 0.0f, 0.5f, 0.75f, 1.0f } },
        { 96000.0, { 1, 0.6f, 0.5f, 0.4f } },
        { 22050.0, { 1, 1.0f, 0.0f, 0.5f, 1.0f, 2.0f } },        // Type2 cutoffs held at 0.455 x rate
        { 32000.0, { 1, 0.95f, 0.0f, 0.3f } },
        { 32000.0, { 0, 0.6f, 0.25f, 0.5f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (describe (c.setting) + " at " + juce::String (c.rate));
        FilterHost host (c.rate);
        ASSERT_TRUE (host.loaded());
        apply (host, c.setting);
        host.settle();

        for (const auto& g : host.measure (logGrid (40.0, 0.4 * c.rate, 3)))
        {
            for (const auto left : { true, false })
            {
                const auto expected = toDb (svfModel (c.setting, g.hz, c.rate, left));

                // Far down the skirts the measurement meets the oversampler's own floor.
                if (expected > -45.0)
                {
                    EXPECT_NEAR (toDb (left ? g.left : g.right), expected, 0.15)
                        << (left ? "left " : "right ") << g.hz << " Hz";
                }
            }
        }
    }
}

TEST (SvfMode, ResonancePeakSitsAndRisesWhereTheFormulasPutIt)
{
    struct Case { int type; float reso; };

    for (const auto c : { Case { 0, 0.9f }, Case { 0, 0.5f }, Case { 1, 0.9f } })
    {
        const SvfSetting s { c.type, 0.5f, 0.5f, c.reso };
        SCOPED_TRACE (describe (s));
        FilterHost host (44100.0);
        ASSERT_TRUE (host.loaded());
        apply (host, s);
        host.settle();

        // The band-pass peak of the prototype is at p = j, 1 / damping high.
        const auto g = s.type == 0 ? std::tan (channelCutoffHz (s, false, 44100.0) / 44100.0)
                                   : std::tan (juce::MathConstants<double>::pi * channelCutoffHz (s, false, 44100.0) / 44100.0);
        const auto peakHz = 2.0 * 44100.0 / juce::MathConstants<double>::pi * std::atan (g);
        const auto grid = logGrid (peakHz / std::sqrt (2.0), peakHz * std::sqrt (2.0), 48);
        const auto db = dbOf (host.measure (grid), Channel::right);
        const auto top = std::max_element (db.begin(), db.end()) - db.begin();

        EXPECT_NEAR (std::log2 (grid[(size_t) top] / peakHz), 0.0, 1.5 / 48.0);
        EXPECT_NEAR (db[(size_t) top], toDb (sineDriveGain (0.0f) * ampStageGain() / damping (s)), 0.5);
    }
}

TEST (SvfMode, OffsetShiftsTheLeftCutoffByItsOctaves)
{
    struct Case { float offset, range; };

    for (const auto c : { Case { 1.0f, 0.0f }, Case { 0.25f, 2.0f }, Case { 0.75f, 1.0f } })
    {
        const SvfSetting s { 0, 0.35f, 0.0f, 0.0f, c.offset, c.range };
        SCOPED_TRACE (describe (s));
        FilterHost host (44100.0);
        ASSERT_TRUE (host.loaded());
        apply (host, s);
        host.settle();

        const auto grid = logGrid (20.0, 8000.0, 12);
        const auto gains = host.measure (grid);
        const auto left = crossingHz (grid, dbOf (gains, Channel::left), -10.0);
        const auto right = crossingHz (grid, dbOf (gains, Channel::right), -10.0);
        ASSERT_GT (left * right, 0.0);
        EXPECT_NEAR (std::log2 (left / right), (c.range + 1.0) * (2.0 * c.offset - 1.0), 0.03);
    }
}

TEST (SvfMode, DriveSetsTheSmallSignalGainBeforeOrAfterTheFilter)
{
    for (const auto post : { false, true })
        for (const auto drive : { 0.0f, 0.2f, 0.5f, 1.0f })
        {
            SCOPED_TRACE (juce::String (post ? "post" : "pre") + " drive " + juce::String (drive));
            FilterHost host (44100.0);
            ASSERT_TRUE (host.loaded());
            apply (host, { 0, 1.0f, 0.0f, 0.0f, 0.5f, 0.0f, drive, post });
            host.settle();

            const auto g = host.measure ({ 150.0 }, 0.002f).front();
            EXPECT_NEAR (toDb (g.left), toDb (sineDriveGain (drive) * ampStageGain()), 0.1);
            EXPECT_NEAR (toDb (g.right), toDb (g.left), 0.01);
        }
}

TEST (SvfMode, PostDriveBoundsAHotResonantPeak)
{
    // Full drive after a maximally resonant band-pass, fed a +12 dB full-scale sine at its peak: the
    // sine drive keeps the output near its ceiling 2 / sin (pi / 2) instead of growing with the peak.
    for (const auto type : { 0, 1 })
    {
        SCOPED_TRACE (type);
        FilterHost host (44100.0);
        ASSERT_TRUE (host.loaded());
        const SvfSetting s { type, 0.5f, 0.5f, 1.0f, 0.5f, 0.0f, 1.0f, true };
        apply (host, s);
        host.set ("in_lev", 1.0f);
        host.settle();

        const auto peakHz = type == 0 ? 2.0 / juce::MathConstants<double>::pi * channelCutoffHz (s, false, 44100.0)
                                      : 2.0 * channelCutoffHz (s, false, 44100.0);
        const auto out = host.render (host.sine (peakHz, 44100, 1.0f));
        const auto peak = out.getMagnitude (0, 22050, 22050);

        // The ceiling: x2 after the oversampled section, times the amp stage, with room for the
        // down-sampler's overshoot on the folded wave; unbounded, the peak reaches the +-24 clip.
        EXPECT_GT (peak, 1.0f);
        EXPECT_LT (peak, 2.0 * 2.0 * ampStageGain() * 2.0);
    }
}
