// The dual filter mode measured through the built plug-in: the ladder responses against their
// z-domain transfer functions, slopes, resonance, offset, routing and switches, level and pan laws.
#include "support/ResponseMeasurement.h"
#include "shared_dsp/ValueCurves.h"

using namespace qvtest;

namespace
{
// Holds one ladder unit's controls, each field tagged with the parameter suffix apply() writes it
// to. The defaults are an open 2-pole low-pass with no resonance or drive, and centred offset, pan
// and level. A brace list such as { true, 0.45f } therefore sets only on and cutoff and keeps the
// rest.
struct UnitSetting
{
    bool on = true;
    float cutoff = 1.0f;     // _cf
    float reso = 0.0f;       // _reso
    bool fourPole = false;   // _slope
    bool highPass = false;   // _type
    float drive = 0.0f;      // _drive
    float offset = 0.5f;     // _offset
    float pan = 0.5f;        // _pan
    float level = 0.5f;      // _level
};

struct DualSetting
{
    // Unit 1 keeps every default, while unit 2 is built from { false } and starts switched off. A
    // test that fills only units[0] therefore measures a single ladder.
    UnitSetting units[2] { {}, { false } };
    int route = 0;           // dual_route: 0 serial, 1 parallel
    float balance = 0.5f;    // dual_route_mixbal
    // Widens the offset: unitModel turns it into (range + 1) x (2 offset - 1) octaves, so raw 0
    // reaches one octave either way and raw 2 reaches three.
    float range = 0.0f;      // dual_offset_range, raw 0..2
};

// Selects the dual mode with filt_mode 3 and writes all nine values for both units, whether or not
// a unit is on. The ids are built as dual_f1_... and dual_f2_..., and booleans go in as 0 or 1.
void apply (FilterHost& host, const DualSetting& s)
{
    host.set ("filt_mode", 3.0f);
    host.set ("dual_route", (float) s.route);
    host.set ("dual_route_mixbal", s.balance);
    host.set ("dual_offset_range", s.range);

    for (int i = 0; i < 2; ++i)
    {
        const auto& u = s.units[i];
        const auto id = "dual_f" + juce::String (i + 1);
        host.set (id + "_onoff", u.on ? 1.0f : 0.0f);
        host.set (id + "_cf", u.cutoff);
        host.set (id + "_reso", u.reso);
        host.set (id + "_slope", u.fourPole ? 1.0f : 0.0f);
        host.set (id + "_type", u.highPass ? 1.0f : 0.0f);
        host.set (id + "_drive", u.drive);
        host.set (id + "_offset", u.offset);
        host.set (id + "_pan", u.pan);
        host.set (id + "_level", u.level);
    }
}

// Level 0 mutes. Below the centre the gain is 24 v^0.125 - 24 dB and above it 24 v^4 dB. For
// example, v = 0.25 gives 24 x 0.8409 - 24 = -3.82 dB and v = 1 gives +24 dB. Just below 0.5 the
// curve gives about -2.0 dB and just above about +1.5 dB, which is the jump UnitLevelLaw checks.
double levelGain (float v)
{
    if (v <= 0.0f)
        return 0.0;

    // The exact centre is special-cased because neither branch gives 0 dB there.
    if (v == 0.5f)
        return 1.0;

    return std::pow (10.0, (v < 0.5f ? 24.0 * std::pow (v, 0.125) - 24.0 : 24.0 * std::pow (v, 4.0)) / 20.0);
}

// Maps the control onto a log range from 26 Hz to 20060 Hz; cutoffFor uses the same two ends to go
// the other way.
double ladderCutoffHz (float cutoff) { return curveLogRange (cutoff, 26.0f, 20060.0f); }

// One unit's ladder, linearised: four stages (b0 + b1 z^-1) / (1 - p z^-1) at twice the host rate with
// p = e^(-2 pi f / host rate), the fourth stage fed back one sample late through the saturator's
// small-signal slope, and the response mixed from the stage input and the four stage outputs.
Complex ladderModel (const UnitSetting& u, double hz, double rate, double offsetOctaves, bool right)
{
    auto f = ladderCutoffHz (u.cutoff);

    // Only the right channel is shifted, by 2^octaves, and the result is clamped between 26 Hz and
    // the host rate.
    if (right)
        f = juce::jlimit (26.0, rate, f * std::pow (2.0, offsetOctaves));

    const auto p = std::exp (-juce::MathConstants<double>::twoPi * f / rate);
    // One sample of delay at the oversampled rate, twice the host rate, evaluated at the test
    // frequency.
    const auto z1 = std::polar (1.0, -juce::MathConstants<double>::twoPi * hz / (2.0 * rate));
    // One stage splits its (1 - p) numerator into 10/13 now and 3/13 one sample later. At DC z1 =
    // 1 and h = (1 - p) / (1 - p) = 1, so each stage passes unity there.
    const auto h = ((1.0 - p) * 10.0 / 13.0 + (1.0 - p) * 3.0 / 13.0 * z1) / (1.0 - p * z1);

    // The tabulated tanh is linear between its points at +-20 / 511 around 0.
    const auto slope = std::tanh (20.0 / 511.0) / (20.0 / 511.0);
    // At d = 1 this fitted law gives 0.6103 + 0.3903, about 1.0006, so an undriven unit keeps its
    // input level.
    const auto gainLaw = [] (double d) { return 0.6103 * std::pow (d, -2.642) + 0.3903; };
    // Drive spans 1 to 6 over the control's 0 to 1, while the feedback path's drive moves only
    // from 1 to 1.2.
    const auto drive = 5.0 * u.drive + 1.0;
    const auto feedbackDrive = 0.04 * drive + 0.96;
    const auto in = drive * gainLaw (drive) * slope;
    const auto feedback = feedbackDrive * gainLaw (feedbackDrive) * slope;
    // Reso 0 gives 0.1, and values approaching 1 give nearly 1.0; exactly 1 steps to 1.05.
    const auto res = u.reso < 1.0f ? 0.9 * std::pow (u.reso, 0.6) + 0.1 : 1.05;
    // Only the low-pass gets input compensation: at DC the numerator adds 2 res against the loop's
    // roughly 4 res. The high-pass gets none.
    const auto compensation = u.highPass ? 0.0 : 0.5;
    // Closes the feedback loop around all four stages plus the extra one-sample delay z1.
    const auto stageInput = in * (1.0 + 4.0 * res * compensation) / (1.0 + 4.0 * res * feedback * z1 * std::pow (h, 4));

    Complex mix;

    // The 2-pole modes read the second stage and the 4-pole modes the fourth. The high-pass forms
    // use (1 - h) per stage in place of h.
    if (! u.fourPole && ! u.highPass)  mix = h * h;
    if (! u.fourPole && u.highPass)    mix = std::pow (1.0 - h, 2);
    if (u.fourPole && ! u.highPass)    mix = std::pow (h, 4);
    if (u.fourPole && u.highPass)      mix = std::pow (1.0 - h, 4);

    return 1.2 * mix * stageInput;
}

Complex unitModel (const UnitSetting& u, const DualSetting& s, double hz, double rate, bool right)
{
    // Offset 0.5 always gives 0 octaves. For example, offset 0.25 with range 2 gives 3 x (-0.5) =
    // -1.5 octaves.
    const auto octaves = (s.range + 1.0) * (2.0 * u.offset - 1.0);
    // The clamp keeps both pan gains above zero even at the knob's ends.
    const auto p = juce::jlimit (0.001, 0.999, (double) u.pan);
    // Left is weighted by sqrt(1 - p) and right by sqrt(p), then the level law is applied.
    return ladderModel (u, hz, rate, octaves, right) * tabulatedSqrt (right ? p : 1.0 - p) * levelGain (u.level);
}

// The whole mode and the amp stage after it.
Complex dualModel (const DualSetting& s, double hz, double rate, bool right)
{
    Complex y;

    if (s.route == 0)
    {
        // The serial route multiplies the units that are on. With both off y stays 1, so the input
        // passes at 1.15 x the amp gain, as the test at the end of the file expects.
        y = 1.0;

        for (auto& u : s.units)
            if (u.on)
                y *= unitModel (u, s, hz, rate, right);
    }
    else
    {
        // The parallel route sums the units, weighted by sqrt(1 - balance) and sqrt(balance). With
        // both off y stays 0, and the routing test then expects silence.
        if (s.units[0].on)
            y += tabulatedSqrt (1.0 - s.balance) * unitModel (s.units[0], s, hz, rate, right);

        if (s.units[1].on)
            y += tabulatedSqrt (s.balance) * unitModel (s.units[1], s, hz, rate, right);
    }

    return 1.15 * y * ampStageGain();
}

// Returns null when the plug-in fails to load, which each caller catches with ASSERT_NE. settle()
// runs after apply() so measurements start from the new values.
std::unique_ptr<FilterHost> hostWith (const DualSetting& s, double rate = 44100.0)
{
    auto host = std::make_unique<FilterHost> (rate);

    if (! host->loaded())
        return {};

    apply (*host, s);
    host->settle();
    return host;
}

// Cutoff value whose ladder pole frequency is hz.
float cutoffFor (double hz) { return (float) (std::log (hz / 26.0) / std::log (20060.0 / 26.0)); }
} // namespace

// Compares both channels, point by point, with the model to within 0.15 dB, at four host rates so
// the oversampled pole maths is checked to scale.
TEST (DualMode, ResponseFollowsTheLadderFormulas)
{
    struct Case { const char* name; double rate; DualSetting setting; };

    DualSetting lp2, hp2, lp4, hp4, resonant, driven, bandPass, parallel, offsetRight;
    lp2.units[0] = { true, 0.45f };
    hp2.units[0] = { true, 0.5f, 0.0f, false, true };
    lp4.units[0] = { true, 0.45f, 0.0f, true };
    hp4.units[0] = { true, 0.5f, 0.3f, true, true };
    resonant.units[0] = { true, 0.5f, 0.7f, true };
    driven.units[0] = { true, 0.55f, 0.4f, false, false, 1.0f };
    // The serial band-pass sets unit 1's pan to 0.3, and unit 2 adds pan 0.8 and level 0.6, so pan
    // and level enter the comparison as well.
    bandPass.units[0] = { true, 0.6f, 0.3f, false, false, 0.0f, 0.5f, 0.3f };    // low-pass into high-pass
    bandPass.units[1] = { true, 0.4f, 0.3f, false, true, 0.0f, 0.5f, 0.8f, 0.6f };
    parallel = bandPass;
    parallel.route = 1;
    parallel.balance = 0.3f;
    offsetRight.units[0] = { true, 0.4f, 0.4f, true, false, 0.0f, 0.8f };
    offsetRight.range = 1.0f;

    const Case cases[] = {
        { "2-pole low-pass", 44100.0, lp2 },       { "2-pole high-pass", 44100.0, hp2 },
        { "4-pole low-pass", 44100.0, lp4 },       { "4-pole high-pass", 44100.0, hp4 },
        { "resonant", 44100.0, resonant },         { "full drive", 44100.0, driven },
        { "serial band-pass", 44100.0, bandPass }, { "parallel", 44100.0, parallel },
        { "right offset", 44100.0, offsetRight },  { "4-pole low-pass", 96000.0, lp4 },
        { "parallel", 22050.0, parallel },         { "resonant", 32000.0, resonant },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.name) + " at " + juce::String (c.rate));
        auto host = hostWith (c.setting, c.rate);
        ASSERT_NE (host, nullptr);

        for (const auto& g : host->measure (logGrid (40.0, 0.4 * c.rate, 3), 0.02f))
            for (const auto right : { false, true })
            {
                const auto expected = toDb (dualModel (c.setting, g.hz, c.rate, right));

                // Only points the model puts above -45 dB are compared; deeper stopband points are
                // skipped.
                if (expected > -45.0)
                {
                    EXPECT_NEAR (toDb (right ? g.right : g.left), expected, 0.15) << (right ? "right " : "left ") << g.hz << " Hz";
                }
            }
    }
}

TEST (DualMode, SlopesAre12And24DecibelsPerOctave)
{
    struct Case { bool fourPole, highPass; double cornerHz, fromHz, expectedDbPerOctave; };

    // Well past the corner (about twice the pole frequency, the core running at twice the host rate).
    const Case cases[] = { { false, false, 100.0, 2000.0, -12.0 }, { true, false, 100.0, 2000.0, -24.0 },
                           { false, true, 2000.0, 100.0, 12.0 },   { true, true, 2000.0, 100.0, 24.0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.fourPole ? "4" : "2") + (c.highPass ? "-pole high-pass" : "-pole low-pass"));
        DualSetting s;
        s.units[0] = { true, cutoffFor (c.cornerHz), 0.0f, c.fourPole, c.highPass };
        auto host = hostWith (s);
        ASSERT_NE (host, nullptr);

        // Two frequencies an octave apart: their dB difference is the slope, allowed 5 % of the
        // expected value.
        const auto g = host->measure ({ c.fromHz, 2.0 * c.fromHz });
        EXPECT_NEAR (toDb (g[1].left) - toDb (g[0].left), c.expectedDbPerOctave, 0.05 * std::abs (c.expectedDbPerOctave));
    }
}

TEST (DualMode, ResonancePeakSitsWhereTheFormulasPutIt)
{
    for (const auto reso : { 0.8f, 0.95f })
    {
        SCOPED_TRACE (reso);
        DualSetting s;
        s.units[0] = { true, cutoffFor (400.0), reso, true };
        auto host = hostWith (s);
        ASSERT_NE (host, nullptr);

        const auto grid = logGrid (300.0, 1600.0, 36);
        const auto db = dbOf (host->measure (grid, 0.01f), Channel::left);
        std::vector<double> expected;

        for (auto hz : grid)
            expected.push_back (toDb (dualModel (s, hz, 44100.0, false)));

        // The peak's grid index may differ from the model's by one step, and its level by up to
        // 0.3 dB.
        const auto measuredTop = std::max_element (db.begin(), db.end()) - db.begin();
        const auto expectedTop = std::max_element (expected.begin(), expected.end()) - expected.begin();
        EXPECT_LE (std::abs (measuredTop - expectedTop), 1);
        EXPECT_NEAR (db[(size_t) measuredTop], expected[(size_t) expectedTop], 0.3);
        // Requires the modelled peak to stand more than 3 dB above the 40 Hz level, so a real
        // resonance is being located.
        EXPECT_GT (expected[(size_t) expectedTop] - toDb (dualModel (s, 40.0, 44100.0, false)), 3.0);
    }
}

TEST (DualMode, OffsetShiftsTheRightCutoffByItsOctaves)
{
    struct Case { float offset, range; };

    for (const auto c : { Case { 1.0f, 0.0f }, Case { 0.25f, 2.0f }, Case { 0.75f, 1.0f } })
    {
        SCOPED_TRACE (juce::String (c.offset) + " range " + juce::String (c.range));
        DualSetting s;
        s.units[0] = { true, cutoffFor (300.0), 0.0f, true, false, 0.0f, c.offset };
        s.range = c.range;
        auto host = hostWith (s);
        ASSERT_NE (host, nullptr);

        const auto grid = logGrid (20.0, 12000.0, 12);
        const auto gains = host->measure (grid);
        const auto left = crossingHz (grid, dbOf (gains, Channel::left), -12.0);
        const auto right = crossingHz (grid, dbOf (gains, Channel::right), -12.0);
        // The product is positive only when both channels yield a positive crossing frequency, so
        // a missed crossing stops the case here.
        ASSERT_GT (left * right, 0.0);
        // For example, offset 0.25 with range 2 expects the right -12 dB point 1.5 octaves below
        // the left, about 0.35 times its frequency.
        EXPECT_NEAR (std::log2 (right / left), (c.range + 1.0) * (2.0 * c.offset - 1.0), 0.05);
    }
}

TEST (DualMode, RoutingAndSwitchesSetGainAndLatency)
{
    // F1 a low-pass, F2 a high-pass, so every path has its own gain at each of the two frequencies.
    struct Case { int route; bool on1, on2; float balance; int latencyUnits; };

    // Serial latency adds one unit per active ladder, parallel latency is one unit whenever any
    // ladder is on, and no active ladder means zero.
    const Case cases[] = {
        { 0, false, false, 0.5f, 0 }, { 0, true, false, 0.5f, 1 }, { 0, false, true, 0.5f, 1 }, { 0, true, true, 0.5f, 2 },
        { 1, false, false, 0.5f, 0 }, { 1, true, false, 0.5f, 1 }, { 1, false, true, 0.5f, 1 }, { 1, true, true, 0.5f, 1 },
        { 1, true, true, 0.0f, 1 },   { 1, true, true, 1.0f, 1 },  { 1, false, true, 0.0f, 1 },
    };

    // The latency of one unit is read from a FilterHost left at its defaults.
    FilterHost svf (44100.0);
    ASSERT_TRUE (svf.loaded());
    svf.settle (0.05);
    const auto unitLatency = svf.latency();
    ASSERT_GT (unitLatency, 0);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.route == 0 ? "serial" : "parallel") + (c.on1 ? " F1" : "") + (c.on2 ? " F2" : "")
                      + " balance " + juce::String (c.balance));
        DualSetting s;
        s.route = c.route;
        s.balance = c.balance;
        s.units[0] = { c.on1, cutoffFor (1000.0) };
        s.units[1] = { c.on2, cutoffFor (1000.0), 0.0f, false, true };
        auto host = hostWith (s);
        ASSERT_NE (host, nullptr);
        EXPECT_EQ (host->latency(), c.latencyUnits * unitLatency);

        const auto gains = host->measure ({ 200.0, 5000.0 });

        for (const auto& g : gains)
        {
            const auto expected = std::abs (dualModel (s, g.hz, 44100.0, false));

            // An exact zero from the model is checked as silence, since its dB would be
            // meaningless.
            if (expected == 0.0)
                EXPECT_LT (std::abs (g.left), 1.0e-6) << g.hz;
            else
                EXPECT_NEAR (toDb (g.left), toDb (expected), 0.15) << g.hz;
        }
    }
}

TEST (DualMode, SerialWithBothUnitsOffPassesTheInputAtOnePointFifteen)
{
    DualSetting s;
    s.units[0].on = false;
    auto host = hostWith (s);
    ASSERT_NE (host, nullptr);
    // With no unit active nothing is oversampled, so the output is checked sample for sample with
    // no delay.
    ASSERT_EQ (host->latency(), 0);

    const auto input = qvhost::makeSignal ("noise", 44100.0, 4096);
    const auto out = host->render (input);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_NEAR (out.getSample (ch, i), input.getSample (ch, i) * 1.15 * ampStageGain(), 1.0e-5) << i;
}

TEST (DualMode, UnitLevelLaw)
{
    struct Case { float level; double expectedDb; };

    // Continuous either side of the centre, with a jump at it: -2.0 dB just below, +1.5 dB just above.
    const Case cases[] = { { 0.0f, -200.0 }, { 0.1f, toDb (levelGain (0.1f)) }, { 0.25f, -3.82 }, { 0.4999f, -2.0 },
                           { 0.5f, 0.0 }, { 0.5001f, 1.5 }, { 0.75f, 24.0 * std::pow (0.75, 4.0) }, { 1.0f, 24.0 } };

    DualSetting reference;
    reference.units[0].cutoff = cutoffFor (2000.0);
    auto unity = hostWith (reference);
    ASSERT_NE (unity, nullptr);
    // Levels are read against the unity setting at 150 Hz, far below the 2000 Hz cutoff, so the
    // ladder's own shape cancels out.
    const auto unityDb = toDb (unity->measure ({ 150.0 }, 0.01f).front().left);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.level);
        auto s = reference;
        s.units[0].level = c.level;
        auto host = hostWith (s);
        ASSERT_NE (host, nullptr);

        const auto g = host->measure ({ 150.0 }, 0.01f).front();

        // Level 0 is checked as silence rather than in dB.
        if (c.level == 0.0f)
            EXPECT_LT (std::abs (g.left), 1.0e-7);
        else
            EXPECT_NEAR (toDb (g.left) - unityDb, c.expectedDb, 0.05);
    }
}

TEST (DualMode, UnitPanLaw)
{
    for (const auto pan : { 0.0f, 0.2f, 0.5f, 0.8f, 1.0f })
    {
        SCOPED_TRACE (pan);
        DualSetting s;
        s.units[0] = { true, cutoffFor (2000.0), 0.0f, false, false, 0.0f, 0.5f, pan };
        auto host = hostWith (s);
        ASSERT_NE (host, nullptr);

        const auto g = host->measure ({ 150.0 }, 0.01f).front();
        // This is the ladder model with the mode and amp gains but no pan or level; level 0.5 is
        // unity, so each channel's ratio is the pan gain alone.
        const auto ladder = std::abs (ladderModel (s.units[0], 150.0, 44100.0, 0.0, false)) * 1.15 * ampStageGain();
        const auto p = juce::jlimit (0.001, 0.999, (double) pan);
        EXPECT_NEAR (std::abs (g.left) / ladder, tabulatedSqrt (1.0 - p), 0.002);
        EXPECT_NEAR (std::abs (g.right) / ladder, tabulatedSqrt (p), 0.002);
    }
}
