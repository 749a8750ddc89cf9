// The sound of the chain around the filter modes, heard through the built plug-in: gain and pan laws,
// the equaliser's bands, the limiter, bypass and the fade after a state load.
#include "support/ChainHelpers.h"

using namespace qvtest;

namespace
{
constexpr int blockSize = 512;

// A plug-in whose filter path is flat: the crossover mode (no latency) at dry/wet 0, so the input itself;
// the limiter off, so that every stage after it is measured alone.
std::unique_ptr<qvhost::HostedPlugin> loadLinear (Format format, double rate)
{
    auto p = loadPlugin (format, rate, blockSize);

    if (p != nullptr)
    {
        setRaw (*p, "filt_mode", 2.0f);
        setRaw (*p, "filt_dw", 0.0f);
        setRaw (*p, "out_lim", 0.0f);
        settle (*p, rate, blockSize);
    }

    return p;
}

// The gain of the plug-in for a sine of the given frequency, per channel, measured in the steady part.
std::pair<float, float> sineGain (qvhost::HostedPlugin& p, double rate, double hz, float amplitude = 0.25f)
{
    const auto length = (int) (rate * 0.6);
    const auto window = (int) (rate * 0.25);
    const auto input = sine (rate, hz, amplitude, length);
    qvhost::RenderSettings settings;
    settings.blockSize = blockSize;
    const auto out = qvhost::render (p, input, rate, settings);
    const auto in = rms (input, 0, length - window, window);
    return { rms (out, 0, length - window, window) / in, rms (out, 1, length - window, window) / in };
}
} // namespace

class EngineChain : public EachFormat {};

TEST_P (EngineChain, GainAndPanLaws)
{
    constexpr double rate = 44100.0;
    auto p = loadLinear (GetParam(), rate);
    ASSERT_NE (p, nullptr);

    struct Case { float level, pan, in, out, left, right; };

    const auto c = centreGain();
    const auto db = [] (float d) { return std::pow (10.0f, d / 20.0f); };

    // Level: 24 x sqrt (level) - 24 dB. Pan: sqrt of each side, x 1.2. Input and output: 24 v - 12 dB.
    const Case cases[] = {
        { 1.0f, 0.5f, 0.5f, 0.5f, c, c },
        { 0.5f, 0.5f, 0.5f, 0.5f, 0.44523f * c, 0.44523f * c },
        { 0.25f, 0.5f, 0.5f, 0.5f, db (-12.0f) * c, db (-12.0f) * c },
        { 0.0f, 0.5f, 0.5f, 0.5f, db (-24.0f) * c, db (-24.0f) * c },
        { 1.0f, 0.0f, 0.5f, 0.5f, 1.2f, 0.0f },
        { 1.0f, 1.0f, 0.5f, 0.5f, 0.0f, 1.2f },
        { 1.0f, 0.25f, 0.5f, 0.5f, 1.2f * std::sqrt (0.75f), 0.6f },
        { 1.0f, 0.5f, 0.0f, 0.5f, db (-12.0f) * c, db (-12.0f) * c },
        { 1.0f, 0.5f, 1.0f, 0.5f, db (12.0f) * c, db (12.0f) * c },
        { 1.0f, 0.5f, 0.5f, 0.0f, db (-12.0f) * c, db (-12.0f) * c },
        { 1.0f, 0.5f, 0.75f, 0.25f, c, c },
    };

    for (const auto& k : cases)
    {
        SCOPED_TRACE (testing::Message() << "level " << k.level << " pan " << k.pan << " in " << k.in << " out " << k.out);
        setRaw (*p, "filt_amp", k.level);
        setRaw (*p, "filt_pan", k.pan);
        setRaw (*p, "in_lev", k.in);
        setRaw (*p, "out_lev", k.out);
        const auto gains = sineGain (*p, rate, 1000.0);
        EXPECT_NEAR (gains.first, k.left, 0.003f * juce::jmax (1.0f, k.left));
        EXPECT_NEAR (gains.second, k.right, 0.003f * juce::jmax (1.0f, k.right));
    }
}

TEST_P (EngineChain, EqualiserBandsSitAtTheirFrequenciesAtEveryRate)
{
    struct Case
    {
        const char* band;   // gain ID prefix: low, mid, hi
        float gain, frequency, probeHz, expectedDb, toleranceDb;
    };

    // Gain 1 is +12 dB, 0 is -12 dB; frequency 0.5 is each band's centre (77.46, 1264.9, 4472.1 Hz),
    // 0 and 1 its ends. A peak band has its full gain at its frequency, the high shelf half of it.
    const Case cases[] = {
        { "low", 1.0f, 0.5f, 77.46, 12.0f, 0.15f },
        { "low", 1.0f, 0.5f, 6000.0, 0.0f, 0.2f },
        { "low", 0.0f, 1.0f, 300.0, -12.0f, 0.15f },
        { "mid", 1.0f, 0.5f, 1264.9, 12.0f, 0.15f },
        { "mid", 0.0f, 0.0f, 160.0, -12.0f, 0.15f },
        { "mid", 1.0f, 1.0f, 10000.0, 12.0f, 0.15f },
        { "mid", 0.5f, 0.5f, 1264.9, 0.0f, 0.05f },
        { "hi", 1.0f, 0.5f, 4472.1, 6.0f, 0.15f },
        { "hi", 1.0f, 0.5f, 150.0, 0.0f, 0.2f },
        { "hi", 0.0f, 0.0f, 1000.0, -6.0f, 0.15f },
        { "hi", 0.0f, 0.0f, 12000.0, -12.0f, 0.5f },
    };

    for (const auto rate : { 44100.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        auto p = loadLinear (GetParam(), rate);
        ASSERT_NE (p, nullptr);
        setRaw (*p, "eq_on", 1.0f);

        for (const auto& k : cases)
        {
            SCOPED_TRACE (testing::Message() << k.band << " gain " << k.gain << " frequency " << k.frequency << " at " << k.probeHz);

            for (auto* band : { "low", "mid", "hi" })
            {
                const auto on = juce::String (band) == k.band;
                setRaw (*p, juce::String ("eq_") + band + "_g", on ? k.gain : 0.5f);
                setRaw (*p, juce::String ("eq_") + band + "_f", on ? k.frequency : 0.5f);
            }

            const auto gains = sineGain (*p, rate, k.probeHz);
            EXPECT_NEAR (gainDb (gains.first / centreGain()), k.expectedDb, k.toleranceDb);
            EXPECT_NEAR (gainDb (gains.second / centreGain()), k.expectedDb, k.toleranceDb);
        }

        // Switched off, the equaliser leaves the signal alone whatever its settings.
        setRaw (*p, "eq_on", 0.0f);
        EXPECT_NEAR (gainDb (sineGain (*p, rate, 10000.0).first / centreGain()), 0.0f, 0.02f);
    }
}

TEST_P (EngineChain, LimiterHoldsTheCeilingAndOnlyDelaysAQuietSignal)
{
    constexpr double rate = 44100.0;
    auto p = loadLinear (GetParam(), rate);
    ASSERT_NE (p, nullptr);
    setRaw (*p, "out_lim", 1.0f);
    applyChanges (*p, rate, blockSize);
    ASSERT_EQ (p->getLatencySamples(), 132);

    // Quiet: the same samples, 132 later.
    const auto quiet = sine (rate, 440.0, 0.1f, 8192);
    qvhost::RenderSettings settings;
    settings.blockSize = blockSize;
    const auto out = qvhost::render (*p, quiet, rate, settings);

    for (int i = 0; i + 132 < quiet.getNumSamples(); ++i)
        ASSERT_NEAR (out.getSample (0, i + 132), quiet.getSample (0, i) * centreGain(), 2.0e-5f) << i;

    // Loud: held at -0.3 dB.
    const auto loud = sine (rate, 440.0, 4.0f, (int) rate);
    const auto limited = qvhost::render (*p, loud, rate, settings);
    const auto peak = limited.getMagnitude (0, (int) rate / 2, (int) rate / 2);
    EXPECT_GT (gainDb (peak), -0.4f);
    EXPECT_LT (gainDb (peak), -0.25f);
}

TEST_P (EngineChain, BypassIsTheRawInputDelayedByTheLatency)
{
    constexpr double rate = 48000.0;
    auto p = load (rate, blockSize);
    ASSERT_NE (p, nullptr);

    // The state-variable mode with the limiter: the latency has both parts. The input level must not
    // reach the bypassed signal.
    setRaw (*p, "in_lev", 0.0f);
    settle (*p, rate, blockSize);
    const auto latency = p->getLatencySamples();
    ASSERT_GT (latency, 144);

    const auto length = 40 * blockSize;
    juce::AudioBuffer<float> input (2, length);
    juce::Random random (3);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < length; ++i)
            input.setSample (ch, i, 0.5f * (random.nextFloat() - 0.5f));

    setRaw (*p, "out_byp", 1.0f);
    qvhost::RenderSettings settings;
    settings.blockSize = blockSize;
    const auto out = qvhost::render (*p, input, rate, settings);

    // After the crossfade of floor (rate x 0.0004) = 19 blocks the output is the input, sample for sample.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 25 * blockSize; i < length; ++i)
            ASSERT_EQ (out.getSample (ch, i), input.getSample (ch, i - latency)) << ch << " " << i;
}

TEST_P (EngineChain, BypassCrossfadeStaysInTimeWithTheProcessedSignal)
{
    constexpr double rate = 44100.0;
    auto p = loadLinear (GetParam(), rate);
    ASSERT_NE (p, nullptr);
    setRaw (*p, "out_lim", 1.0f);
    applyChanges (*p, rate, blockSize);
    const auto latency = p->getLatencySamples();
    ASSERT_EQ (latency, 132);

    // Processed: input x 0.8485, bypassed: input, both 132 samples late. Mid-fade, every sample is the
    // input scaled by something in between; a bypass copy out of time would comb instead.
    const auto input = sine (rate, 3000.0, 0.5f, 30 * blockSize);
    setRaw (*p, "out_byp", 1.0f);
    qvhost::RenderSettings settings;
    settings.blockSize = blockSize;
    const auto out = qvhost::render (*p, input, rate, settings);

    for (int i = 2 * blockSize; i < input.getNumSamples(); ++i)
    {
        const auto x = input.getSample (0, i - latency);

        if (std::abs (x) > 0.05f)
        {
            const auto ratio = out.getSample (0, i) / x;
            ASSERT_GE (ratio, centreGain() - 1.0e-3f) << i;
            ASSERT_LE (ratio, 1.0f + 1.0e-3f) << i;
        }
    }
}

TEST_P (EngineChain, LoadingAStateFadesTheOutputIn)
{
    constexpr double rate = 44100.0;
    auto p = loadLinear (GetParam(), rate);
    ASSERT_NE (p, nullptr);

    juce::AudioBuffer<float> level (2, blockSize);
    level.clear();

    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (level.getWritePointer (ch), 0.5f, blockSize);

    qvhost::RenderSettings settings;
    settings.blockSize = blockSize;
    const auto steady = qvhost::render (*p, level, rate, settings).getSample (0, blockSize - 1);
    ASSERT_NEAR (steady, 0.5f * centreGain(), 1.0e-3f);

    p->setState (p->getState());

    // floor (44100 x 0.0015) = 66 blocks: block k ends scaled by k / 66, rising to it sample by sample
    // from where block k - 1 ended (the first from silence).
    for (int k = 1; k <= 70; ++k)
    {
        const auto out = qvhost::render (*p, level, rate, settings);
        const auto from = steady * (float) juce::jmin (k - 1, 66) / 66.0f;
        const auto expected = steady * (float) juce::jmin (k, 66) / 66.0f;

        for (int i = 0; i < blockSize; ++i)
            ASSERT_NEAR (out.getSample (i % 2, i), from + (expected - from) * (float) (i + 1) / (float) blockSize, 1.0e-4f) << k << " " << i;
    }
}

TEST_P (EngineChain, LongBlocksFinishTheBlockCountedRampsInTime)
{
    // An offline bounce in blocks of 4096: the ramps counted in blocks take 8 steps a block, so none
    // lasts longer than its count of 512-sample blocks (the fade 66, bypass 17 at 44.1 kHz). Heard
    // through the state-variable filter at its defaults, whose own ramps follow the same clock.
    constexpr double rate = 44100.0;
    constexpr int longBlock = 4096;
    const auto steadyTone = sine (rate, rate * 93.0 / longBlock, 0.5f, 12 * longBlock);   // whole cycles per block

    qvhost::RenderSettings settings;
    settings.blockSize = longBlock;

    auto loadLong = [&]
    {
        auto p = loadPlugin (GetParam(), rate, longBlock);

        if (p != nullptr)
        {
            setRaw (*p, "filt_mode", 0.0f);
            setRaw (*p, "out_lim", 0.0f);
        }

        return p;
    };

    for (const auto afterPrepare : { true, false })
    {
        SCOPED_TRACE (afterPrepare ? "after prepare" : "after a state load");
        auto p = loadLong();
        ASSERT_NE (p, nullptr);

        if (! afterPrepare)
        {
            qvhost::render (*p, steadyTone, rate, settings);
            p->setState (p->getState());
        }

        const auto out = qvhost::render (*p, steadyTone, rate, settings);
        const auto blockLevel = [&out] (int j) { return rms (out, 0, (j - 1) * longBlock, longBlock); };
        const auto steady = blockLevel (12);
        ASSERT_GT (steady, 0.2f);

        // Block j (from 1) ends scaled by min (8 j, 66) / 66, rising to it linearly from where block
        // j - 1 ended at one step per 512 samples and holding it once the fade is done, so its level is
        // the root of the mean square of that course. Before the sixth the effect slots' own fade in
        // (44 steps, as fast) and the 0.1 s ramps of the input and output gains after prepare multiply in
        // too. The level is full from 66 x 512 samples on.
        for (int j = 6; j <= 12; ++j)
        {
            const auto a = (float) juce::jmin (8 * (j - 1), 66) / 66.0f, b = (float) juce::jmin (8 * j, 66) / 66.0f;
            const auto share = (float) (juce::jmin (8 * j, 66) - juce::jmin (8 * (j - 1), 66)) / 8.0f;
            const auto meanSquare = share * (a * a + a * b + b * b) / 3.0f + (1.0f - share) * b * b;
            ASSERT_NEAR (blockLevel (j) / steady, std::sqrt (meanSquare), 1.0e-3f) << "block " << j;
        }

        EXPECT_NEAR (rms (out, 0, 66 * 512, out.getNumSamples() - 66 * 512) / steady, 1.0f, 1.0e-3f);
    }

    // The bypass crossfade: after 17 x 512 samples the output is the input, delayed by the latency.
    auto p = loadLong();
    ASSERT_NE (p, nullptr);
    qvhost::render (*p, steadyTone, rate, settings);
    deliverPendingMessages (*p);
    const auto latency = p->getLatencySamples();
    setRaw (*p, "out_byp", 1.0f);
    const auto input = qvhost::makeSignal ("noise", rate, 4 * longBlock);
    const auto out = qvhost::render (*p, input, rate, settings);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 17 * 512; i < out.getNumSamples(); ++i)
            ASSERT_EQ (out.getSample (ch, i), input.getSample (ch, i - latency)) << ch << " " << i;
}

TEST_P (EngineChain, AutomationDuringARenderLandsInItsBlock)
{
    // The host tool's scheduled changes ("qvhost render --set-at BLOCK:ID=VALUE"): the output level goes
    // to -12 dB before block 40 and back to 0 dB before block 70, ramping over 0.1 s each time.
    constexpr double rate = 44100.0;
    auto p = loadLinear (GetParam(), rate);
    ASSERT_NE (p, nullptr);
    const auto outLevel = paramIndex ("out_lev");

    qvhost::RenderSettings settings;
    settings.blockSize = blockSize;
    settings.changes = { { 40, outLevel, 0.0f }, { 70, outLevel, 0.5f } };
    const auto input = sine (rate, rate * 12.0 / blockSize, 0.25f, 100 * blockSize);   // whole cycles per block
    const auto out = qvhost::render (*p, input, rate, settings);

    const auto blockRms = [&out] (int block) { return rms (out, 0, block * blockSize, blockSize); };
    const auto before = blockRms (39);
    EXPECT_NEAR (gainDb (blockRms (38) / before), 0.0f, 0.01f);
    EXPECT_LT (blockRms (40), 0.999f * before);   // the ramp has begun in block 40, not earlier
    EXPECT_NEAR (gainDb (blockRms (60) / before), -12.0f, 0.05f);
    EXPECT_NEAR (gainDb (blockRms (69) / before), -12.0f, 0.05f);
    EXPECT_GT (blockRms (70), 1.001f * blockRms (69));
    EXPECT_NEAR (gainDb (blockRms (95) / before), 0.0f, 0.05f);
}

TEST_P (EngineChain, TempoAndTransportLeaveAnUnmodulatedSoundAlone)
{
    constexpr double rate = 44100.0;
    const auto input = qvhost::makeSignal ("noise", rate, 64 * blockSize);
    juce::AudioBuffer<float> reference;

    for (const auto withTransport : { false, true })
    {
        auto p = loadLinear (GetParam(), rate);
        ASSERT_NE (p, nullptr);

        qvhost::RenderSettings settings;
        settings.blockSize = 300;   // blocks that cut across beats
        settings.withTransport = withTransport;
        settings.transport.playing = true;
        settings.transport.bpm = 97.0;
        settings.transport.ppqPosition = -1.0;
        const auto out = qvhost::render (*p, input, rate, settings);

        if (! withTransport)
        {
            reference = out;
            continue;
        }

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < out.getNumSamples(); ++i)
                ASSERT_EQ (out.getSample (ch, i), reference.getSample (ch, i)) << ch << " " << i;
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, EngineChain, ::testing::Values (Format::vst3, Format::vst2), formatName);
