// The latency a host hears and the latency the plug-in reports are the same, in every filter mode, with
// and without the limiter, right after prepare and after every change.
#include "support/ChainHelpers.h"

using namespace qvtest;

namespace
{
constexpr int blockSize = 512;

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

// Sends an impulse through the settled plug-in (dry path only) and returns the sample at which it comes
// out, after checking that it comes out once, whole, at the chain's gain.
int measureDelay (qvhost::HostedPlugin& p, double rate)
{
    juce::AudioBuffer<float> impulse (2, 4 * blockSize);
    impulse.clear();
    impulse.setSample (0, 0, 1.0f);
    impulse.setSample (1, 0, 1.0f);
    qvhost::RenderSettings settings;
    settings.blockSize = blockSize;
    const auto out = qvhost::render (p, impulse, rate, settings);

    int peak = 0;

    for (int i = 1; i < out.getNumSamples(); ++i)
        if (std::abs (out.getSample (0, i)) > std::abs (out.getSample (0, peak)))
            peak = i;

    EXPECT_NEAR (out.getSample (0, peak), centreGain(), 1.0e-3f);
    EXPECT_NEAR (out.getSample (1, peak), centreGain(), 1.0e-3f);

    // Nothing else: a pure delay.
    auto total = 0.0f;

    for (int i = 0; i < out.getNumSamples(); ++i)
        if (i != peak)
            total += std::abs (out.getSample (0, i));

    EXPECT_LT (total, 1.0e-4f);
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
