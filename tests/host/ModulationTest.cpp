// The modulators heard through the built plug-in with a host play head. MOD1 drives the amp level at
// full depth with the level itself at 0, so the gain of the chain is the modulation alone after the
// amp's 20 Hz smoothing low-pass. The input is a quadrature pair (left sine, right cosine of the same
// amplitude), so the gain is read back exactly at every sample as the magnitude of the output pair.
#include "support/ChainHelpers.h"

#include <complex>
#include <functional>

using namespace qvtest;

namespace
{
constexpr int maxBlock = 512;
constexpr double carrierHz = 1000.0;
constexpr double ampSmoothingHz = 20.0;

// Silence with the transport stopped, long enough for the fade after prepare or a state load (counted
// in blocks), the gain ramps (0.1 s) and the modulation's decay between cases.
void settleQuietly (qvhost::HostedPlugin& p, double rate, double seconds = 0.2)
{
    renderSilence (p, rate, 64, 128 * 64);
    renderSilence (p, rate, maxBlock, (int) (seconds * rate));
}

// Lets parameter changes arrive and stops the transport, so that the next playing render starts it.
void stopTransport (qvhost::HostedPlugin& p, double rate)
{
    renderSilence (p, rate, 64, 256);
}

// A flat filter path (the crossover mode, which has no latency, at dry/wet 0), limiter off, level 0 with
// MOD1 at full depth on it.
std::unique_ptr<qvhost::HostedPlugin> loadModulated (Format format, double rate)
{
    auto p = loadPlugin (format, rate, maxBlock);

    if (p != nullptr)
    {
        setRaw (*p, "filt_mode", 2.0f);
        setRaw (*p, "filt_dw", 0.0f);
        setRaw (*p, "out_lim", 0.0f);
        setRaw (*p, "filt_amp", 0.0f);
        setRaw (*p, "filt_amp_m1", 1.0f);
        settleQuietly (*p, rate);
    }

    return p;
}

juce::AudioBuffer<float> quadrature (double rate, int samples, const std::function<float (int)>& amplitude)
{
    juce::AudioBuffer<float> b (2, samples);

    for (int i = 0; i < samples; ++i)
    {
        const auto w = juce::MathConstants<double>::twoPi * carrierHz * i / rate;
        b.setSample (0, i, amplitude (i) * (float) std::sin (w));
        b.setSample (1, i, amplitude (i) * (float) std::cos (w));
    }

    return b;
}

// The gain of the amp stage at every sample (1 = the modulation at its top).
std::vector<double> gainOf (const juce::AudioBuffer<float>& out, const std::function<float (int)>& amplitude)
{
    std::vector<double> g ((size_t) out.getNumSamples());

    for (int i = 0; i < out.getNumSamples(); ++i)
        g[(size_t) i] = std::hypot ((double) out.getSample (0, i), (double) out.getSample (1, i))
                        / ((double) centreGain() * amplitude (i));

    return g;
}

struct Playing
{
    double rate = 44100.0;
    int blockSize = maxBlock;
    double bpm = 120.0;
    double ppq = 0.0;
    double seconds = 1.0;
    float amplitude = 0.25f;
    bool playing = true;
};

// Renders the quadrature input with the host playing (or standing) at the given position.
juce::AudioBuffer<float> renderOutputWithPlayHead (qvhost::HostedPlugin& p, const Playing& play)
{
    const auto input = quadrature (play.rate, (int) (play.seconds * play.rate), [a = play.amplitude] (int) { return a; });
    qvhost::RenderSettings settings;
    settings.blockSize = play.blockSize;
    settings.withTransport = true;
    settings.transport.playing = play.playing;
    settings.transport.bpm = play.bpm;
    settings.transport.ppqPosition = play.ppq;
    return qvhost::render (p, input, play.rate, settings);
}

// The same, read as the gain.
std::vector<double> renderWithPlayHead (qvhost::HostedPlugin& p, const Playing& play)
{
    return gainOf (renderOutputWithPlayHead (p, play), [a = play.amplitude] (int) { return a; });
}

// The amp's smoothing low-pass (2nd-order Butterworth at 20 Hz, bilinear) at a frequency.
std::complex<double> smoothingResponse (double hz, double rate)
{
    const auto r = std::tan (juce::MathConstants<double>::pi * hz / rate)
                 / std::tan (juce::MathConstants<double>::pi * ampSmoothingHz / rate);
    return 1.0 / std::complex<double> (1.0 - r * r, juce::MathConstants<double>::sqrt2 * r);
}

struct PhaseFit
{
    double phase = 0.0;       // 0..1 at sample 0
    double amplitude = 0.0;   // of the fundamental, before the smoothing
    double residual = 0.0;    // rms misfit of the whole model
};

// Least-squares fit of g[i] = c + a1 cos (t) + b1 sin (t) + a2 cos (2t) + b2 sin (2t), t = 2 pi hz i / rate,
// over [from, from + count). Reads the fundamental as A x -cos (2 pi (phase + hz i / rate)), the form of
// a shape that starts a cycle at its bottom, with the smoothing low-pass's lag and loss taken out.
PhaseFit fitPhase (const std::vector<double>& g, int from, int count, double hz, double rate)
{
    constexpr int terms = 5;
    double m[terms][terms + 1] {};

    const auto basis = [&] (int i, double* v)
    {
        const auto t = juce::MathConstants<double>::twoPi * hz * i / rate;
        v[0] = 1.0; v[1] = std::cos (t); v[2] = std::sin (t); v[3] = std::cos (2.0 * t); v[4] = std::sin (2.0 * t);
    };

    for (int i = from; i < from + count; ++i)
    {
        double v[terms];
        basis (i, v);

        for (int r = 0; r < terms; ++r)
        {
            for (int c = 0; c < terms; ++c)
                m[r][c] += v[r] * v[c];

            m[r][terms] += v[r] * g[(size_t) i];
        }
    }

    // Gaussian elimination; the normal matrix is well conditioned over more than a cycle.
    for (int c = 0; c < terms; ++c)
    {
        for (int r = c + 1; r < terms; ++r)
        {
            const auto f = m[r][c] / m[c][c];

            for (int k = c; k <= terms; ++k)
                m[r][k] -= f * m[c][k];
        }
    }

    double x[terms] {};

    for (int r = terms - 1; r >= 0; --r)
    {
        auto s = m[r][terms];

        for (int c = r + 1; c < terms; ++c)
            s -= m[r][c] * x[c];

        x[r] = s / m[r][r];
    }

    double misfit = 0.0;

    for (int i = from; i < from + count; ++i)
    {
        double v[terms];
        basis (i, v);
        auto model = 0.0;

        for (int k = 0; k < terms; ++k)
            model += x[k] * v[k];

        misfit += (g[(size_t) i] - model) * (g[(size_t) i] - model);
    }

    // a1 cos t + b1 sin t = -A |H| cos (t + 2 pi phase - lag)
    const auto h = smoothingResponse (hz, rate);
    const auto beta = std::atan2 (x[2], -x[1]);
    const auto phase = (beta - std::arg (h)) / juce::MathConstants<double>::twoPi;

    PhaseFit fit;
    fit.phase = phase - std::floor (phase);
    fit.amplitude = std::hypot (x[1], x[2]) / std::abs (h);
    fit.residual = std::sqrt (misfit / count);
    return fit;
}

double phaseDistance (double a, double b)
{
    const auto d = std::abs (a - b);
    return std::min (d - std::floor (d), 1.0 - (d - std::floor (d)));
}

// The mean distance in samples between upward crossings of the window's mean, from sample from on.
double meanPeriod (const std::vector<double>& g, int from)
{
    auto mean = 0.0;

    for (size_t i = (size_t) from; i < g.size(); ++i)
        mean += g[i];

    mean /= (double) (g.size() - (size_t) from);
    std::vector<double> crossings;

    for (size_t i = (size_t) from + 1; i < g.size(); ++i)
        if (g[i - 1] < mean && g[i] >= mean)
            crossings.push_back ((double) (i - 1) + (mean - g[i - 1]) / (g[i] - g[i - 1]));

    if (crossings.size() < 3)
        return 0.0;

    return (crossings.back() - crossings.front()) / (double) (crossings.size() - 1);
}

// The LFO's synced note value that a rate value picks: row = value x 26, truncated.
float syncRowValue (int row)
{
    return ((float) row + 0.5f) / 26.0f;
}

void configureLfo (qvhost::HostedPlugin& p, int wave, bool sync, float rate)
{
    setRaw (p, "m1_typ", 0.0f);
    setRaw (p, "m1_lfo_wave", (float) wave);
    setRaw (p, "m1_lfo_sync", sync ? 1.0f : 0.0f);
    setRaw (p, "m1_lfo_rate", rate);
}

// Every step of a step unit ("m1_sseq" or "m1_slfo") holds the "Bias" wave (a constant 1) at the value
// (k + 1) / 16, so the gain once a step has settled names the step k that plays.
void configureSteps (qvhost::HostedPlugin& p, const juce::String& prefix, int speedRow, int start, int size)
{
    for (int k = 0; k < 16; ++k)
    {
        setRaw (p, prefix + "_w" + juce::String (k + 1), 12.0f);
        setRaw (p, prefix + "_vl" + juce::String (k + 1), (float) (k + 1) / 16.0f);
    }

    setRaw (p, prefix + "_spd", (float) speedRow);
    setRaw (p, prefix + "_start", (float) start);
    setRaw (p, prefix + "_size", (float) size);
}

// The step playing at the end of each step length after the start of the render (-1 where the gain
// names no step). The amp's smoothing has settled to within 0.5 % of a step change by then.
std::vector<int> stepsPlayed (const std::vector<double>& g, double samplesPerStep)
{
    std::vector<int> steps;

    for (int j = 1; (size_t) std::floor (j * samplesPerStep) <= g.size(); ++j)
    {
        const auto x = g[(size_t) std::floor (j * samplesPerStep) - 8] * 16.0;
        const auto k = std::round (x);
        steps.push_back (std::abs (x - k) < 0.2 && k >= 1.0 && k <= 16.0 ? (int) k - 1 : -1);
    }

    return steps;
}

juce::String listOf (const std::vector<int>& steps)
{
    juce::StringArray s;

    for (auto k : steps)
        s.add (juce::String (k));

    return s.joinIntoString (" ");
}

// A drawn envelope table in the state's text form: 1024 little-endian floats as MemoryBlock text.
juce::String envelopeTableText (const std::function<float (int)>& level)
{
    juce::MemoryBlock bytes (1024 * sizeof (float));

    for (int k = 0; k < 1024; ++k)
    {
        const auto v = level (k);
        juce::uint32 bits;
        std::memcpy (&bits, &v, sizeof (bits));
        bits = juce::ByteOrder::swapIfBigEndian (bits);
        std::memcpy (static_cast<char*> (bytes.getData()) + 4 * k, &bits, sizeof (bits));
    }

    return bytes.toBase64Encoding();
}

// The host's state with the text of an XML attribute replaced by one of the same length, so that every
// length field around the XML stays valid.
juce::MemoryBlock withAttribute (const juce::MemoryBlock& state, const juce::String& name, const juce::String& text)
{
    const std::string bytes (static_cast<const char*> (state.getData()), state.getSize());
    const auto key = (name + "=\"").toStdString();
    const auto at = bytes.find (key);
    EXPECT_NE (at, std::string::npos) << name;

    if (at == std::string::npos)
        return state;

    const auto from = at + key.size();
    const auto to = bytes.find ('"', from);
    EXPECT_EQ (to - from, (size_t) text.length()) << name;

    auto edited = bytes;
    edited.replace (from, to - from, text.toStdString());
    return juce::MemoryBlock (edited.data(), edited.size());
}

// The text of an XML attribute in the host's state.
juce::String attributeOf (const juce::MemoryBlock& state, const juce::String& name)
{
    const std::string bytes (static_cast<const char*> (state.getData()), state.getSize());
    const auto key = (name + "=\"").toStdString();
    const auto at = bytes.find (key);

    if (at == std::string::npos)
        return {};

    const auto from = at + key.size();
    return juce::String (bytes.substr (from, bytes.find ('"', from) - from));
}

// One drawn loop: 0.5 - 0.4 cos over the table, point k at phase k / 1023.
float drawnLevel (int k)
{
    return 0.5f - 0.4f * (float) std::cos (juce::MathConstants<double>::twoPi * k / 1023.0);
}
} // namespace

class Modulation : public EachFormat {};

TEST_P (Modulation, SyncedLfoTakesItsPhaseFromTheHostPosition)
{
    struct Case
    {
        double rate;
        int blockSize;
        double bpm;
        int row;
        double cyclesPerBeat;
        double firstPpq, jumpPpq;   // where the transport starts, and where the host then relocates
    };

    // "1/4", "1/8", "1/4D" (0.67, not 2/3) and "1/4T"; relocations forward and backward.
    const Case cases[] = {
        { 44100.0, 512, 120.0, 14, 1.0, 10.25, 37.6 },
        { 48000.0, 97, 97.0, 17, 2.0, 3.1, 0.45 },
        { 44100.0, 375, 140.0, 12, 0.67, 7.3, 64.0 },
        { 48000.0, 1, 90.0, 16, 1.5, 0.0, 5.2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, blocks of " << c.blockSize << ", row " << c.row);
        auto p = loadModulated (GetParam(), c.rate);
        ASSERT_NE (p, nullptr);
        configureLfo (*p, 0, true, syncRowValue (c.row));
        stopTransport (*p, c.rate);

        const auto hz = c.cyclesPerBeat * c.bpm / 60.0;
        const auto transient = (int) (0.15 * c.rate);

        for (const auto ppq : { c.firstPpq, c.jumpPpq })
        {
            SCOPED_TRACE (testing::Message() << "from ppq " << ppq);
            const auto g = renderWithPlayHead (*p, { c.rate, c.blockSize, c.bpm, ppq, 0.15 + 1.2 / hz });
            const auto fit = fitPhase (g, transient, (int) g.size() - transient, hz, c.rate);
            const auto expected = c.cyclesPerBeat * ppq - std::floor (c.cyclesPerBeat * ppq);

            EXPECT_LT (phaseDistance (fit.phase, expected), 0.001) << fit.phase << " against " << expected;
            EXPECT_NEAR (fit.amplitude, 0.5, 0.002);   // the "Sin" shape at full depth
            EXPECT_LT (fit.residual, 2.0e-4);
        }
    }
}

TEST_P (Modulation, FreeLfoRatesGiveTheirPeriodWhateverTheHostDoes)
{
    struct Case
    {
        double rate;
        int blockSize;
        float rateValue;
    };

    const Case cases[] = {
        { 44100.0, 375, 0.68f },
        { 48000.0, 97, 0.75f },
        { 44100.0, 512, 0.9f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, rate value " << c.rateValue);
        auto p = loadModulated (GetParam(), c.rate);
        ASSERT_NE (p, nullptr);
        configureLfo (*p, 1, false, c.rateValue);   // "Tri"
        stopTransport (*p, c.rate);

        // 0.01 x 2000^value Hz; the host's tempo and position do not pull a free rate.
        const auto hz = 0.01 * std::pow (2000.0, (double) c.rateValue);
        const auto g = renderWithPlayHead (*p, { c.rate, c.blockSize, 133.0, 5.3, 0.15 + 3.2 / hz });
        EXPECT_NEAR (meanPeriod (g, (int) (0.15 * c.rate)), c.rate / hz, 1.0e-4 * c.rate / hz);
    }
}

TEST_P (Modulation, StepSequencerPlaysItsDirectionsInOrderAcrossBars)
{
    // Speed "1/16" at 240 bpm: a step every 62.5 ms, a 16-step cycle per bar. The pattern of five steps
    // from step 13 wraps past step 15 and does not divide the cycle, so the pattern runs across the bar
    // lines only if the cycles are counted. The transport starts at beat 2 of the first bar (tick 4).
    constexpr double bpm = 240.0, firstPpq = 1.0;
    constexpr int start = 13, size = 4, n = size + 1, firstTick = 4;

    // The orders of the pattern positions, one period each.
    const std::vector<std::vector<int>> orders = {
        { 0, 1, 2, 3, 4 },                     // forward
        { 4, 3, 2, 1, 0 },                     // backward
        { 0, 1, 2, 3, 4, 3, 2, 1 },            // ping-pong
        { 0, 1, 2, 3, 4, 4, 3, 2, 1, 0 },      // ping-pong with repeated ends
    };

    // Every direction at both rates; blocks of one sample for two of them (they are slow to render).
    struct Setting { double rate; int blockSize; std::vector<int> directions; };
    const Setting settings[] = {
        { 44100.0, 1, { 0, 3 } },
        { 44100.0, 97, { 1, 2, 4, 5 } },
        { 48000.0, 375, { 0, 3, 4, 5 } },
        { 48000.0, 512, { 1, 2 } },
    };

    for (const auto& setting : settings)
    {
        SCOPED_TRACE (testing::Message() << setting.rate << " Hz, blocks of " << setting.blockSize);
        auto p = loadModulated (GetParam(), setting.rate);
        ASSERT_NE (p, nullptr);
        setRaw (*p, "m1_typ", 2.0f);
        configureSteps (*p, "m1_sseq", 3, start, size);

        const auto samplesPerStep = 0.25 * 60.0 / bpm * setting.rate;

        for (const auto direction : setting.directions)
        {
            SCOPED_TRACE (testing::Message() << "direction " << direction);
            setRaw (*p, "m1_sseq_dir", (float) direction);
            stopTransport (*p, setting.rate);   // stopped: the next render starts the transport

            // Three bar lines pass: from beat 2 of bar 1 to the end of bar 3.
            const auto g = renderWithPlayHead (*p, { setting.rate, setting.blockSize, bpm, firstPpq, 11.0 * 60.0 / bpm });
            const auto steps = stepsPlayed (g, samplesPerStep);
            ASSERT_EQ (steps.size(), 44u);

            std::vector<int> positions;

            for (auto s : steps)
                positions.push_back (s < 0 ? -1 : (s - start + 16) % 16);

            if (direction < 4)
            {
                const auto& order = orders[(size_t) direction];
                std::vector<int> expected;

                for (int j = 0; j < (int) steps.size(); ++j)
                    expected.push_back ((start + order[(size_t) (firstTick + j) % order.size()]) % 16);

                EXPECT_EQ (steps, expected) << "played:   " << listOf (steps) << "\nexpected: " << listOf (expected);
                continue;
            }

            // Random: every step within the pattern. Random walk: one position up or down at every tick,
            // turning back at the ends.
            for (size_t j = 0; j < positions.size(); ++j)
            {
                ASSERT_TRUE (positions[j] >= 0 && positions[j] < n) << listOf (steps);

                if (direction == 5 && j > 0)
                    ASSERT_EQ (std::abs (positions[j] - positions[j - 1]), 1) << listOf (steps);
            }
        }
    }
}

TEST_P (Modulation, StepLfoPlaysItsWindowOfSteps)
{
    constexpr double rate = 48000.0, bpm = 240.0;
    auto p = loadModulated (GetParam(), rate);
    ASSERT_NE (p, nullptr);
    setRaw (*p, "m1_typ", 1.0f);

    struct Case { int start, size; };
    const Case cases[] = { { 14, 3 }, { 5, 0 }, { 9, 15 }, { 2, 6 } };
    const auto samplesPerStep = 0.25 * 60.0 / bpm * rate;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "start " << c.start << ", size " << c.size);
        configureSteps (*p, "m1_slfo", 3, c.start, c.size);
        stopTransport (*p, rate);

        // Two bars from the song start: steps start, start + 1, ... start + size, wrapping past step 15.
        const auto g = renderWithPlayHead (*p, { rate, 375, bpm, 0.0, 8.0 * 60.0 / bpm });
        const auto steps = stepsPlayed (g, samplesPerStep);
        std::vector<int> expected;

        for (int k = 0; k < (int) steps.size(); ++k)
            expected.push_back ((c.start + k % (c.size + 1)) % 16);

        EXPECT_EQ (steps, expected) << "played:   " << listOf (steps) << "\nexpected: " << listOf (expected);
    }
}

TEST_P (Modulation, EnvelopeFollowerFollowsAnInputBurst)
{
    constexpr double rate = 48000.0, burstStart = 0.3, burstEnd = 1.3;
    constexpr float loud = 0.5f, quiet = 0.0005f;

    struct Case
    {
        float attack, release, gain, level;
        double attackSeconds, releaseSeconds;   // 0.03 + 0.12 x curve and 0.08 + 0.92 x curve
        double scale;                           // gain law x sqrt (level)
    };

    const Case cases[] = {
        { 0.5f, 0.5f, 0.5f, 1.0f, 0.05193, 0.24812, 1.0 },
        { 1.0f, 0.5f, 0.5f, 1.0f, 0.15, 0.24812, 1.0 },
        { 0.0f, 0.0f, 0.5f, 1.0f, 0.03, 0.08, 1.0 },
        { 0.5f, 0.5f, 0.25f, 0.25f, 0.05193, 0.24812, 0.44523 * 0.5 },   // -7.03 dB, half the level
    };

    const auto amplitude = [] (int i)
    {
        const auto t = i / rate;
        return t >= burstStart && t < burstEnd ? loud : quiet;
    };

    auto p = loadModulated (GetParam(), rate);
    ASSERT_NE (p, nullptr);
    setRaw (*p, "m1_typ", 3.0f);
    double referencePlateau = 0.0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "attack " << c.attack << ", release " << c.release << ", gain " << c.gain << ", level " << c.level);
        setRaw (*p, "m1_envf_atk", c.attack);
        setRaw (*p, "m1_envf_rel", c.release);
        setRaw (*p, "m1_envf_gn", c.gain);
        setRaw (*p, "m1_envf_lev", c.level);
        settleQuietly (*p, rate, 2.0);

        // The follower needs no transport.
        const auto input = quadrature (rate, (int) ((burstEnd + 0.1 + 1.5 * c.releaseSeconds) * rate), amplitude);
        qvhost::RenderSettings settings;
        settings.blockSize = 375;
        const auto g = gainOf (qvhost::render (*p, input, rate, settings), amplitude);
        const auto at = [&g] (double t) { return g[(size_t) (t * rate)]; };

        // Quiet before the burst; the level it holds during the burst lies between the mean and the peak
        // of the rectified side chain (the quadrature pair sums to one sine of the same amplitude).
        EXPECT_LT (at (burstStart - 0.01), 0.002 * c.scale);
        auto plateau = 0.0;

        for (auto t = burstEnd - 0.1; t < burstEnd; t += 0.001)
            plateau += at (t) / 100.0;

        if (c.scale == 1.0)
        {
            EXPECT_GT (plateau, loud * 2.0 / juce::MathConstants<double>::pi);
            EXPECT_LT (plateau, loud);

            if (referencePlateau == 0.0)
                referencePlateau = plateau;
        }
        else
        {
            EXPECT_NEAR (plateau / referencePlateau, c.scale, 0.005 * c.scale);
        }

        // Attack: from silence the follower rises as 1 - exp (-t / attack) toward the rectified mean, so it
        // passes a fifth of that mean after 0.223 x attack, and the amp's 20 Hz smoothing adds its 11.25 ms.
        const auto threshold = 0.2 * c.scale * loud * 2.0 / juce::MathConstants<double>::pi;
        auto rise = (size_t) (burstStart * rate);

        while (rise < g.size() && g[rise] < threshold)
            ++rise;

        EXPECT_NEAR (rise / rate - burstStart, 0.223 * c.attackSeconds + 0.01125, 0.0025);

        // Release: once the smoothing has settled the level falls as exp (-t / release).
        const auto t1 = burstEnd + 0.05, t2 = t1 + 1.5 * c.releaseSeconds;
        EXPECT_NEAR ((t2 - t1) / std::log (at (t1) / at (t2)), c.releaseSeconds, 0.01 * c.releaseSeconds);
    }
}

TEST_P (Modulation, DrawnEnvelopeFromTheStateLoopsAtItsRate)
{
    struct Case
    {
        double rate;
        int blockSize;
        bool sync;
        float rateValue;        // the sync row, or the free rate 0..1
        double bpm, ppq;
        double cyclesPerBeat;   // synced rows
    };

    const Case cases[] = {
        { 44100.0, 512, true, 12.0f, 120.0, 3.5, 1.0 },    // "1/4": a loop per beat
        { 48000.0, 97, true, 9.0f, 100.0, 6.3, 2.0 },      // "1/8"
        { 44100.0, 375, true, 14.0f, 128.0, 2.0, 0.67 },   // "1/4D"
        { 48000.0, 512, false, 0.8f, 120.0, 0.0, 0.0 },    // 0.01 x 1000^0.8 = 2.51 Hz
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, " << (c.sync ? "row " : "free rate ") << c.rateValue);
        auto p = loadModulated (GetParam(), c.rate);
        ASSERT_NE (p, nullptr);
        p->setState (withAttribute (p->getState(), "mpenv_table1", envelopeTableText (drawnLevel)));
        setRaw (*p, "m1_typ", 4.0f);
        setRaw (*p, "m1_mpenv_sync", c.sync ? 1.0f : 0.0f);
        setRaw (*p, c.sync ? "m1_mpenv_srate" : "m1_mpenv_frate", c.rateValue);
        settleQuietly (*p, c.rate);

        const auto hz = c.sync ? c.cyclesPerBeat * c.bpm / 60.0 : 0.01 * std::pow (1000.0, (double) c.rateValue);
        const auto transient = (int) (0.15 * c.rate);
        const auto g = renderWithPlayHead (*p, { c.rate, c.blockSize, c.bpm, c.ppq, 0.15 + 3.2 / hz });
        const auto fit = fitPhase (g, transient, (int) g.size() - transient, hz, c.rate);

        EXPECT_NEAR (fit.amplitude, 0.4, 0.002);
        EXPECT_LT (fit.residual, 2.0e-4);
        EXPECT_NEAR (meanPeriod (g, transient), c.rate / hz, 1.0e-4 * c.rate / hz);

        // Synced, the loop stands where the host position puts it.
        if (c.sync)
        {
            const auto expected = c.cyclesPerBeat * c.ppq - std::floor (c.cyclesPerBeat * c.ppq);
            EXPECT_LT (phaseDistance (fit.phase, expected), 0.001) << fit.phase << " against " << expected;
        }
    }
}

TEST_P (Modulation, ARestoredStateRepeatsTheModulationSampleForSample)
{
    constexpr double rate = 44100.0;
    const Playing play { rate, 375, 128.0, 2.5, 1.5 };
    const auto twoRamps = [] (int k) { return (float) ((k * 2) % 1024) / 1023.0f; };

    // MOD1: the step sequencer in ping-pong on the level, every step its own wave and value, smoothed.
    // MOD2: a drawn envelope synced to "1/4" on the pan. Everything after the load is the same for both
    // instances, so the two renders must agree in every sample.
    auto a = loadPlugin (GetParam(), rate, maxBlock);
    ASSERT_NE (a, nullptr);
    a->setState (withAttribute (a->getState(), "mpenv_table2", envelopeTableText (twoRamps)));

    for (const auto& [id, raw] : std::initializer_list<std::pair<const char*, float>> {
             { "filt_mode", 2.0f }, { "filt_dw", 0.0f }, { "out_lim", 0.0f }, { "filt_amp", 0.2f }, { "filt_amp_m1", 0.9f },
             { "filt_pan_m2", 0.85f }, { "m1_typ", 2.0f }, { "m1_smth", 0.3f }, { "m1_sseq_dir", 2.0f },
             { "m1_sseq_spd", 3.0f }, { "m1_sseq_start", 3.0f }, { "m1_sseq_size", 6.0f }, { "m1_sseq_swg", 0.4f },
             { "m2_typ", 4.0f }, { "m2_mpenv_sync", 1.0f }, { "m2_mpenv_srate", 12.0f } })
        setRaw (*a, id, raw);

    for (int k = 1; k <= 16; ++k)
    {
        setRaw (*a, "m1_sseq_w" + juce::String (k), (float) (k % 13));
        setRaw (*a, "m1_sseq_vl" + juce::String (k), (float) k / 17.0f);
        setRaw (*a, "m1_sseq_on" + juce::String (k), k % 5 == 0 ? 0.0f : 1.0f);
    }

    settleQuietly (*a, rate);
    const auto first = renderOutputWithPlayHead (*a, play);
    const auto state = a->getState();

    auto b = loadPlugin (GetParam(), rate, maxBlock);
    ASSERT_NE (b, nullptr);
    b->setState (state);
    settleQuietly (*b, rate);
    const auto second = renderOutputWithPlayHead (*b, play);

    // Both the level and the pan move: per 20 ms, the level is the pair's magnitude and the pan the
    // right channel's share of the power.
    const auto window = (int) (0.02 * rate);
    juce::Range<float> level, pan;

    for (int i = 0; i + window <= first.getNumSamples(); i += window)
    {
        const auto left = first.getRMSLevel (0, i, window), right = first.getRMSLevel (1, i, window);
        const auto power = left * left + right * right;
        const auto l = std::sqrt (power) / (play.amplitude * centreGain()), x = right * right / power;
        level = i == 0 ? juce::Range<float> (l, l) : level.getUnionWith (l);
        pan = i == 0 ? juce::Range<float> (x, x) : pan.getUnionWith (x);
    }

    EXPECT_GT (level.getLength(), 0.3f);
    EXPECT_GT (pan.getLength(), 0.3f);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < first.getNumSamples(); ++i)
            ASSERT_EQ (first.getSample (ch, i), second.getSample (ch, i)) << "channel " << ch << ", sample " << i;

    // And what the second instance saves holds the same drawn envelope.
    EXPECT_TRUE (attributeOf (b->getState(), "mpenv_table2") == attributeOf (state, "mpenv_table2"));
    EXPECT_TRUE (attributeOf (state, "mpenv_table2") == envelopeTableText (twoRamps));
}

TEST_P (Modulation, StepUnitsHoldStillWhileTheHostIsStopped)
{
    // Every step plays a full "Sin" at speed "1/16", so any block of the pattern holds a large part of a
    // wave. When the host stops, the level must stand still rather than repeat a block at the block rate.
    constexpr double rate = 48000.0;
    auto p = loadModulated (GetParam(), rate);
    ASSERT_NE (p, nullptr);

    for (const juce::String kind : { "m1_slfo", "m1_sseq" })
    {
        SCOPED_TRACE (kind);
        setRaw (*p, "m1_typ", kind == "m1_slfo" ? 1.0f : 2.0f);

        for (int k = 1; k <= 16; ++k)
        {
            setRaw (*p, kind + "_w" + juce::String (k), 0.0f);
            setRaw (*p, kind + "_vl" + juce::String (k), 1.0f);
        }

        setRaw (*p, kind + "_spd", 3.0f);
        stopTransport (*p, rate);

        const auto played = renderWithPlayHead (*p, { rate, maxBlock, 240.0, 0.3, 0.4 });
        const auto [low, high] = std::minmax_element (played.begin() + (int) (0.2 * rate), played.end());
        ASSERT_GT (*high - *low, 0.5);

        // After the smoothing has settled on the held level: flat to within float rounding.
        Playing standing { rate, maxBlock, 240.0, 0.0, 0.4 };
        standing.playing = false;
        const auto held = renderWithPlayHead (*p, standing);
        const auto [lowest, highest] = std::minmax_element (held.begin() + (int) (0.2 * rate), held.end());
        EXPECT_LT (*highest - *lowest, 1.0e-4);
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, Modulation, ::testing::Values (Format::vst3, Format::vst2), formatName);
