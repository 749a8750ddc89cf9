// The latency a host hears and the latency the plug-in reports are the same, in every filter mode, with
// and without the limiter, right after prepare and after every change.
#include "support/ChainHelpers.h"

using namespace qvtest;

namespace
{
constexpr int blockSize = 512;
double delayAtZeroHz[2] {};

struct Config
{
    const char* name;
    int mode;
    bool limiter;
    int dualRoute = 0;
    bool dualF1 = true;
    bool dualF2 = false;
};

void apply (qvhost::HostedPlugin& p, const Config& c)
{
    setRaw (p, "filt_mode", (float) c.mode);
    setRaw (p, "out_lim", c.limiter ? 1.0f : 0.0f);
    setRaw (p, "dual_route", (float) c.dualRoute);
    setRaw (p, "dual_f1_onoff", c.dualF1 ? 1.0f : 0.0f);
    setRaw (p, "dual_f2_onoff", c.dualF2 ? 1.0f : 0.0f);
}

// Sends an impulse through the settled plug-in (dry path only) and returns its delay in whole samples,
// after checking that it comes out whole at the chain's gain. The dry path is a delay, or in the
// oversampled modes an allpass carrying the oversamplers' phase with the rest of the latency as a delay:
// its energy and its gain at 0 Hz are the chain's, and its delay at 0 Hz (the centroid of its impulse
// response) is the reported latency plus the part of the oversamplers' delay that the figure truncates.
int measureDelay (qvhost::HostedPlugin& p, double rate)
{
    juce::AudioBuffer<float> impulse (2, 4 * blockSize);
    impulse.clear();
    impulse.setSample (0, 0, 1.0f);
    impulse.setSample (1, 0, 1.0f);
    qvhost::RenderSettings settings;
    settings.blockSize = blockSize;
    const auto out = qvhost::render (p, impulse, rate, settings);

    for (int ch = 0; ch < 2; ++ch)
    {
        double sum = 0.0, energy = 0.0, moment = 0.0;

        for (int i = 0; i < out.getNumSamples(); ++i)
        {
            const auto y = (double) out.getSample (ch, i);
            sum += y;
            energy += y * y;
            moment += i * y;
        }

        EXPECT_NEAR (sum, centreGain(), 1.0e-3) << ch;
        EXPECT_NEAR (std::sqrt (energy), centreGain(), 1.0e-3) << ch;
        delayAtZeroHz[ch] = moment / sum;
    }

    EXPECT_NEAR (delayAtZeroHz[0], delayAtZeroHz[1], 1.0e-6);
    const auto peak = (int) std::floor (delayAtZeroHz[0] + 1.0e-6);
    renderSilence (p, rate, blockSize, 2 * blockSize);
    return peak;
}
} // namespace

class EngineLatency : public EachFormat {};

TEST_P (EngineLatency, ReportedLatencyIsTheDelayOfADryImpulse)
{
    const Config configs[] = {
        { "svf", 0, false }, { "svf+lim", 0, true }, { "reso", 1, false }, { "reso+lim", 1, true },
        { "xover", 2, false }, { "xover+lim", 2, true }, { "dual F1", 3, false }, { "dual F1+lim", 3, true },
        { "dual serial both", 3, false, 0, true, true }, { "dual serial none", 3, false, 0, false, false },
        { "dual parallel both", 3, true, 1, true, true }, { "dual parallel F2", 3, false, 1, false, true },
        { "vowel", 4, false }, { "vowel+lim", 4, true }
    };

    struct Rate { double rate; int lookahead; };

    for (const auto r : { Rate { 44100.0, 132 }, Rate { 48000.0, 144 } })
    {
        SCOPED_TRACE (r.rate);
        auto p = load (r.rate, blockSize);
        ASSERT_NE (p, nullptr);
        setRaw (*p, "filt_dw", 0.0f);   // the dry path only: a pure delay
        settle (*p, r.rate, blockSize);

        std::map<juce::String, int> latency;

        // After a change while running.
        for (const auto& c : configs)
        {
            SCOPED_TRACE (c.name);
            apply (*p, c);
            applyChanges (*p, r.rate, blockSize);
            latency[c.name] = p->getLatencySamples();
            EXPECT_EQ (measureDelay (*p, r.rate), latency[c.name]);
        }

        // Right after prepare, before any block: each configuration is set while nothing runs and
        // differs from the one before it.
        for (auto c = std::rbegin (configs); c != std::rend (configs); ++c)
        {
            SCOPED_TRACE (testing::Message() << c->name << " at prepare");
            apply (*p, *c);
            p->prepare (r.rate, blockSize);
            deliverPendingMessages (*p);
            const auto afterPrepare = p->getLatencySamples();
            settle (*p, r.rate, blockSize);
            EXPECT_EQ (measureDelay (*p, r.rate), afterPrepare);
            EXPECT_EQ (afterPrepare, latency[c->name]);
        }

        // The limiter adds its look-ahead of int (rate x 0.003) samples; the modes add their own.
        for (auto* mode : { "svf", "reso", "xover", "dual F1", "vowel" })
            EXPECT_EQ (latency[juce::String (mode) + "+lim"] - latency[mode], r.lookahead) << mode;

        const auto oversampled = latency["svf"];
        EXPECT_GT (oversampled, 0);
        EXPECT_EQ (latency["reso"], oversampled);
        EXPECT_EQ (latency["xover"], 0);
        EXPECT_EQ (latency["vowel"], 0);
        EXPECT_EQ (latency["dual F1"], oversampled);
        EXPECT_EQ (latency["dual serial both"], 2 * oversampled);
        EXPECT_EQ (latency["dual serial none"], 0);
        EXPECT_EQ (latency["dual parallel both"], oversampled + r.lookahead);
        EXPECT_EQ (latency["dual parallel F2"], oversampled);
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, EngineLatency, ::testing::Values (Format::vst3, Format::vst2), formatName);
