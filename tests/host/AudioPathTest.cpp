// Audio through the built plug-in: bus handling, odd blocks and the output clip.
#include "support/ChainHelpers.h"

using namespace qvtest;

namespace
{
juce::AudioBuffer<float> ramp (int channels, int samples, float scale)
{
    juce::AudioBuffer<float> b (channels, samples);

    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < samples; ++i)
            b.setSample (ch, i, scale * (float) std::sin (0.05 * i + ch));

    return b;
}

void expectFiniteAndWithin (const juce::AudioBuffer<float>& b, float limit)
{
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = 0; i < b.getNumSamples(); ++i)
        {
            const auto x = b.getSample (ch, i);
            ASSERT_TRUE (std::isfinite (x) && std::abs (x) <= limit) << "channel " << ch << " sample " << i << " = " << x;
        }
}
} // namespace

class AudioPath : public EachFormat {};

TEST_P (AudioPath, MonoInputReachesBothOutputs)
{
    auto p = loadPlugin (GetParam());
    ASSERT_NE (p, nullptr);
    p->release();
    ASSERT_TRUE (p->setLayout (1, 2));
    p->prepare (44100.0, 256);

    // A VST2 effect keeps two input pointers; the second must be ignored. The render is long enough for
    // the fade-in after prepare to finish.
    constexpr int length = 32768;
    auto input = ramp (2, length, 0.5f);
    input.applyGain (1, 0, length, -0.3f);
    qvhost::RenderSettings settings;
    settings.blockSize = 256;
    const auto out = qvhost::render (*p, input, 44100.0, settings);

    const auto latency = p->getLatencySamples();
    ASSERT_LT (latency, 512);

    for (int i = 0; i + latency < length; ++i)
        ASSERT_FLOAT_EQ (out.getSample (0, i + latency), out.getSample (1, i + latency)) << i;

    EXPECT_GT (out.getMagnitude (1, length - 512, 512), 0.1f);
    EXPECT_GT (out.getSample (1, length - 700 + latency) * input.getSample (0, length - 700), 0.0f);
}

TEST_P (AudioPath, NoInputBusGivesSilence)
{
    auto p = loadPlugin (GetParam());
    ASSERT_NE (p, nullptr);
    p->release();
    ASSERT_TRUE (p->setLayout (0, 2));
    p->prepare (44100.0, 256);

    qvhost::RenderSettings settings;
    settings.blockSize = 256;
    const auto out = qvhost::render (*p, ramp (2, 2048, 0.5f), 44100.0, settings);
    EXPECT_EQ (out.getMagnitude (0, 0, out.getNumSamples()), 0.0f);
    EXPECT_EQ (out.getMagnitude (1, 0, out.getNumSamples()), 0.0f);
}

TEST_P (AudioPath, ZeroLengthAndOversizedBlocksAreSafe)
{
    auto p = load (44100.0, 64);
    ASSERT_NE (p, nullptr);

    juce::AudioBuffer<float> in (2, 64), out (2, 64);
    in.clear();
    out.clear();
    p->process (in.getArrayOfReadPointers(), out.getArrayOfWritePointers(), 0, nullptr);

    // VST3 forbids blocks beyond the announced maximum (JUCE's wrappers on both sides rely on it);
    // VST2 hosts are known to send them.
    if (GetParam() == Format::vst3)
        return;

    // Blocks far beyond the announced 64 samples.
    const auto input = ramp (2, 4096 * 3, 0.5f);

    for (int block : { 65, 1000, 4096 })
    {
        qvhost::RenderSettings settings;
        settings.blockSize = block;
        const auto rendered = qvhost::render (*p, input, 44100.0, settings);
        expectFiniteAndWithin (rendered, 24.0f);
        EXPECT_GT (rendered.getMagnitude (0, 4096, 4096), 0.1f);
    }
}

TEST_P (AudioPath, PassesAudioAndClipsAt24)
{
    for (double rate : { 22050.0, 44100.0, 96000.0, 192000.0 })
    {
        SCOPED_TRACE (rate);
        auto p = load (rate, 512);
        ASSERT_NE (p, nullptr);
        p->setParameter (593, 0.0f);   // limiter off: the raw clip is what remains

        // The filter saturates and bounds its own output; the dry path carries the peaks to the clip.
        p->setParameter (QvParamTable().paramIds.indexOf ("filt_dw"), 0.0f);

        // Peaks of +-40 must leave at +-24, once the fade-in after prepare has finished.
        const auto length = (int) rate;
        auto input = ramp (2, length, 40.0f);
        const auto out = qvhost::render (*p, input, rate, {});
        expectFiniteAndWithin (out, 24.0f);
        EXPECT_FLOAT_EQ (out.getMagnitude (0, length - 4096, 4096), 24.0f);
    }
}

TEST (AudioPathLongBlocks, AHostBlockBeyondTheAnnouncedSizeSoundsLikeBlocksOfThatSize)
{
    // VST2 hosts send blocks beyond the size they announced (VST3 forbids it). A square LFO synced to
    // "1/16" gates the amp level: 64 edges in 4 s at 120 bpm, which the long blocks must keep in time.
    constexpr double rate = 44100.0;
    constexpr int announced = 512;
    std::unique_ptr<qvhost::HostedPlugin> plugins[2];

    for (auto& p : plugins)
    {
        p = loadPlugin (Format::vst2, rate, announced);
        ASSERT_NE (p, nullptr);
        setRaw (*p, "filt_mode", 2.0f);
        setRaw (*p, "out_lim", 0.0f);
        setRaw (*p, "filt_amp", 0.0f);
        setRaw (*p, "filt_amp_m1", 1.0f);
        setRaw (*p, "m1_typ", 0.0f);
        setRaw (*p, "m1_lfo_wave", 6.0f);   // the square ("RectDown")
        setRaw (*p, "m1_lfo_sync", 1.0f);
        setRaw (*p, "m1_lfo_rate", 20.5f / 26.0f);   // row 20, "1/16"
        settle (*p, rate, announced);
    }

    const auto input = qvhost::makeSignal ("sine:997", rate, (int) (4 * rate));
    juce::AudioBuffer<float> out[2];

    for (int k = 0; k < 2; ++k)
    {
        qvhost::RenderSettings settings;
        settings.blockSize = k == 0 ? announced : 4096;
        settings.withTransport = true;
        settings.transport.bpm = 120.0;
        settings.transport.playing = true;
        out[k] = qvhost::render (*plugins[k], input, rate, settings);
    }

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_EQ (out[1].getSample (ch, i), out[0].getSample (ch, i)) << "channel " << ch << " sample " << i;

    // The reference gates as the tempo says: the level jumps once every 1/32 note.
    int edges = 0;
    const auto window = (int) (rate * 0.004);

    for (int start = 0, last = -1; start + window <= input.getNumSamples(); start += window)
    {
        const auto loud = out[0].getRMSLevel (0, start, window) > 0.1f ? 1 : 0;
        edges += last >= 0 && loud != last ? 1 : 0;
        last = loud;
    }

    EXPECT_NEAR (edges, 64, 1);
}

INSTANTIATE_TEST_SUITE_P (Formats, AudioPath, ::testing::Values (Format::vst3, Format::vst2), formatName);
