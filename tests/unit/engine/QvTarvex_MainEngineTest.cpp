#include "engine/QvTarvex_MainEngine.h"
#include "processor/QvParamTable.h"

#include <gtest/gtest.h>
#include <functional>
#include <thread>

using Receiver = QvTarvex_MainEngine::Receiver;

namespace
{
void feedDefaults (QvTarvex_MainEngine& engine)
{
    const QvParamTable table;

    for (int i = 0; i < QvParamTable::numParams; ++i)
        engine.parameterChanged (table.paramIds[i], table.getDefault (i));
}

// Processes blocks of a constant input; returns the last output sample of channel 0 of each block.
std::vector<float> run (QvTarvex_MainEngine& engine, int blocks, int blockSize, float input = 0.5f)
{
    juce::AudioBuffer<float> audio (2, blockSize), capture (4, blockSize);
    std::vector<float> last;

    for (int b = 0; b < blocks; ++b)
    {
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (audio.getWritePointer (ch), input, blockSize);

        juce::dsp::AudioBlock<float> block (audio);
        engine.process (juce::dsp::ProcessContextReplacing<float> (block), capture);
        last.push_back (audio.getSample (0, blockSize - 1));
    }

    return last;
}

// An engine prepared for blocks of blockSize with the limiter off, the settings applied before prepare,
// and silence run until the fade after prepare has ended.
std::unique_ptr<QvTarvex_MainEngine> preparedEngine (int blockSize, std::initializer_list<std::pair<const char*, float>> settings)
{
    auto engine = std::make_unique<QvTarvex_MainEngine>();
    feedDefaults (*engine);
    engine->parameterChanged ("out_lim", 0.0f);

    for (const auto& [id, value] : settings)
        engine->parameterChanged (id, value);

    engine->prepare ({ 44100.0, (juce::uint32) blockSize, 2 });
    run (*engine, 70 * 512 / blockSize + 2, blockSize, 0.0f);
    return engine;
}

// Runs the input through the engine in place in blocks of blockSize (the last one shorter); beforeBlock
// hears each block's number first.
void render (QvTarvex_MainEngine& engine, juce::AudioBuffer<float>& audio, int blockSize,
             const std::function<void (int)>& beforeBlock = {})
{
    juce::AudioBuffer<float> capture (4, blockSize);

    for (int start = 0, b = 0; start < audio.getNumSamples(); start += blockSize, ++b)
    {
        if (beforeBlock)
            beforeBlock (b);

        const auto n = juce::jmin (blockSize, audio.getNumSamples() - start);
        juce::dsp::AudioBlock<float> block (audio.getArrayOfWritePointers(), 2, (size_t) start, (size_t) n);
        engine.process (juce::dsp::ProcessContextReplacing<float> (block), capture);
    }
}

juce::AudioBuffer<float> noise (int samples, int seed)
{
    juce::AudioBuffer<float> b (2, samples);
    juce::Random random (seed);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < samples; ++i)
            b.setSample (ch, i, 0.3f * (2.0f * random.nextFloat() - 1.0f));

    return b;
}

juce::AudioBuffer<float> sine110 (int samples, int offset = 0)
{
    juce::AudioBuffer<float> b (2, samples);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < samples; ++i)
            b.setSample (ch, i, 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 110.0 * (offset + i) / 44100.0));

    return b;
}

// The mode-change crossfade's length: floor (44100 x 0.025) samples.
constexpr int modeFadeSamples = 1102;
} // namespace

TEST (QvTarvex_MainEngine, RoutesEveryParameterThroughItsIdLists)
{
    QvTarvex_MainEngine engine;
    const QvParamTable table;

    struct ListSize { Receiver receiver; int size; };

    int total = 0;

    for (const auto l : { ListSize { Receiver::svf, 19 }, ListSize { Receiver::reso, 27 }, ListSize { Receiver::xover, 53 },
                          ListSize { Receiver::dual, 39 }, ListSize { Receiver::vowel, 39 }, ListSize { Receiver::eq, 6 },
                          ListSize { Receiver::amp, 6 }, ListSize { Receiver::main, 7 }, ListSize { Receiver::fx1, 11 },
                          ListSize { Receiver::fx2, 11 } })
    {
        const auto& ids = engine.getParameterIds (l.receiver);
        EXPECT_EQ (ids.size(), l.size) << (int) l.receiver;
        total += ids.size();

        // Every ID a list routes is a real parameter, and nothing earlier in the chain claims it.
        for (auto& id : ids)
        {
            EXPECT_TRUE (table.paramIds.contains (id)) << id;
            EXPECT_EQ (engine.findReceiver (id), l.receiver) << id;
        }
    }

    EXPECT_EQ (total, 218);

    struct Route { const char* id; Receiver receiver; };

    for (const auto r : { Route { "fx_rout", Receiver::fxRouting }, Route { "m1_typ", Receiver::modulators },
                          Route { "m2_envf_gn", Receiver::modulators }, Route { "xover_low_solo", Receiver::modulators },
                          Route { "SVF_CF", Receiver::modulators }, Route { "filt_mode", Receiver::main },
                          Route { "filt_pan_m2", Receiver::amp }, Route { "eq_hi_f", Receiver::eq },
                          Route { "fx2_b4", Receiver::fx2 }, Route { "vowel_v3_lev_mod2", Receiver::vowel } })
        EXPECT_EQ (engine.findReceiver (r.id), r.receiver) << r.id;
}

TEST (QvTarvex_MainEngine, LeavesBlocksUntouchedBeforeItsFirstPrepare)
{
    QvTarvex_MainEngine engine;
    feedDefaults (engine);

    juce::AudioBuffer<float> audio (2, 64), capture (4, 64);
    audio.clear();
    audio.setSample (0, 3, 0.7f);
    capture.clear();
    capture.setSample (2, 0, 0.25f);
    juce::dsp::AudioBlock<float> block (audio);
    engine.process (juce::dsp::ProcessContextReplacing<float> (block), capture);

    EXPECT_EQ (audio.getSample (0, 3), 0.7f);
    EXPECT_EQ (capture.getSample (2, 0), 0.25f);
}

TEST (QvTarvex_MainEngine, RepeatingOrShrinkingThePrepareRestartsNothing)
{
    QvTarvex_MainEngine engine;
    feedDefaults (engine);
    engine.parameterChanged ("filt_mode", 2.0f);   // no latency; at dry/wet 0 a flat path
    engine.parameterChanged ("filt_dw", 0.0f);
    engine.parameterChanged ("out_lim", 0.0f);
    engine.prepare ({ 44100.0, 256, 2 });

    // The fade after prepare: floor (44100 x 0.0015) = 66 blocks.
    const auto faded = run (engine, 100, 256);
    EXPECT_LT (faded[0], 0.1f);
    EXPECT_NEAR (faded[99], 0.5f * 1.2f * std::sqrt (0.5f), 1.0e-4f);

    engine.prepare ({ 44100.0, 256, 2 });
    engine.prepare ({ 44100.0, 128, 2 });
    EXPECT_NEAR (run (engine, 1, 256)[0], faded[99], 1.0e-6f);

    // A new rate prepares again and fades in from the start.
    engine.prepare ({ 48000.0, 256, 2 });
    EXPECT_LT (run (engine, 1, 256)[0], 0.1f);
}

TEST (QvTarvex_MainEngine, ReportsTheLatencyAtPrepareBeforeAnyBlock)
{
    QvTarvex_MainEngine engine;
    feedDefaults (engine);
    engine.parameterChanged ("filt_mode", 2.0f);
    engine.prepare ({ 44100.0, 512, 2 });
    EXPECT_EQ (engine.getLatencySamples(), 132);   // crossover: no latency of its own; limiter on

    engine.parameterChanged ("out_lim", 0.0f);
    engine.prepare ({ 48000.0, 512, 2 });
    EXPECT_EQ (engine.getLatencySamples(), 0);

    engine.parameterChanged ("out_lim", 1.0f);
    engine.parameterChanged ("filt_mode", 7.0f);   // out of range: the vowel mode, the last
    engine.prepare ({ 48000.0, 512, 2 });
    EXPECT_EQ (engine.getLatencySamples(), 144);
}

TEST (QvTarvex_MainEngine, ParameterChangesFromAnotherThreadDuringProcessingStayFinite)
{
    QvTarvex_MainEngine engine;
    feedDefaults (engine);
    engine.prepare ({ 96000.0, 128, 2 });

    const QvParamTable table;
    std::atomic<bool> done { false };

    std::thread changer ([&]
    {
        juce::Random random (99);

        while (! done.load())
        {
            const auto index = random.nextInt (QvParamTable::numParams);
            engine.parameterChanged (table.paramIds[index], random.nextFloat() * table.getRangeEnd (index));
        }
    });

    juce::AudioBuffer<float> audio (2, 128), capture (4, 128);
    juce::Random noise (5);

    for (int b = 0; b < 3000; ++b)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 128; ++i)
                audio.setSample (ch, i, noise.nextFloat() - 0.5f);

        juce::dsp::AudioBlock<float> block (audio);
        engine.process (juce::dsp::ProcessContextReplacing<float> (block), capture);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 128; ++i)
                ASSERT_TRUE (std::isfinite (audio.getSample (ch, i))) << b;
    }

    done.store (true);
    changer.join();
}

TEST (QvTarvex_MainEngine, AModeChangeCrossesOverTheSameTimeWhateverTheBlockSize)
{
    // Engine x changes from the state-variable mode to the dual mode (one filter: one oversampler pass,
    // like the other two) and y from the resonator, while twins stay where x and y were. The dual mode
    // starts from rest in both, so x - y = (1 - g) (a - c): g, the new mode's share, shows sample by
    // sample: an S-shaped course over 25 ms, in blocks of any size.
    for (const auto blockSize : { 64, 512, 1000 })
    {
        SCOPED_TRACE (blockSize);
        auto x = preparedEngine (blockSize, { { "filt_mode", 0.0f } }), a = preparedEngine (blockSize, { { "filt_mode", 0.0f } });
        auto y = preparedEngine (blockSize, { { "filt_mode", 1.0f } }), c = preparedEngine (blockSize, { { "filt_mode", 1.0f } });
        const auto warmUp = noise (22050, 1), input = noise (3 * modeFadeSamples, 2);
        juce::AudioBuffer<float> out[4];
        int k = 0;

        for (auto* engine : { x.get(), y.get(), a.get(), c.get() })
        {
            auto audio = warmUp;
            render (*engine, audio, blockSize);

            if (engine == x.get() || engine == y.get())
                engine->parameterChanged ("filt_mode", 3.0f);

            out[k] = input;
            render (*engine, out[k++], blockSize);
        }

        for (int i = 0; i < input.getNumSamples(); ++i)
        {
            const auto p = (float) juce::jmin (i + 1, modeFadeSamples) / (float) modeFadeSamples;
            const auto g = p * p * (3.0f - 2.0f * p);

            for (int ch = 0; ch < 2; ++ch)
                ASSERT_NEAR (out[0].getSample (ch, i) - out[1].getSample (ch, i),
                             (1.0f - g) * (out[2].getSample (ch, i) - out[3].getSample (ch, i)), 1.0e-5f) << "ch " << ch << " i " << i;
        }
    }
}

TEST (QvTarvex_MainEngine, AModeChangeBetweenLatenciesKeepsTheDryPartSmoothAtItsLevel)
{
    // At dry/wet 0 the section is its dry part alone, lined up with the selected mode's oversampler
    // passes: from one pass to none, none to one, two to none, none to two and one to two. A 110 Hz sine
    // moves from one latency to the other at its level and without a step: its largest second difference
    // stays at the steady one's.
    struct Change { float from, to; };

    for (const auto change : { Change { 0.0f, 2.0f }, Change { 2.0f, 0.0f }, Change { 3.0f, 4.0f }, Change { 4.0f, 3.0f }, Change { 1.0f, 3.0f } })
    {
        SCOPED_TRACE (testing::Message() << change.from << " to " << change.to);
        auto engine = preparedEngine (64, { { "filt_mode", change.from }, { "filt_dw", 0.0f }, { "dual_f2_onoff", 1.0f } });
        auto before = sine110 (8820);
        render (*engine, before, 64);
        engine->parameterChanged ("filt_mode", change.to);
        auto during = sine110 (8820, 8820);
        render (*engine, during, 64);

        const auto steady = 0.5f * 1.2f * std::sqrt (0.5f);
        const auto secondDifference = [] (const juce::AudioBuffer<float>& b, int from, int to)
        {
            float largest = 0.0f;

            for (int ch = 0; ch < 2; ++ch)
                for (int i = juce::jmax (2, from); i < to; ++i)
                    largest = juce::jmax (largest, std::abs (b.getSample (ch, i) - 2.0f * b.getSample (ch, i - 1) + b.getSample (ch, i - 2)));

            return largest;
        };

        const auto steadyCurve = secondDifference (before, 4410, 8820);
        EXPECT_LT (secondDifference (during, 0, 8820), 1.5f * steadyCurve);

        // Each period's peak.
        for (int start = 0; start + 401 <= 8820; start += 401)
            for (int ch = 0; ch < 2; ++ch)
                EXPECT_NEAR (during.getMagnitude (ch, start, 401), steady, 2.0e-3f) << "ch " << ch << " from " << start;
    }
}

TEST (QvTarvex_MainEngine, AModeAskedForWhileACrossfadeRunsWaitsForItsEnd)
{
    // x changes to the resonator, hears it sent again two blocks later and the crossover asked for two
    // blocks after that; y changes to the resonator alone. Until the crossfade ends both sound alike (the
    // resonator sent again does not restart it), and x reports the resonator's latency; then x crosses
    // to the crossover and reports its latency.
    auto x = preparedEngine (64, { { "filt_mode", 0.0f } }), y = preparedEngine (64, { { "filt_mode", 0.0f } });
    const auto latency = x->getLatencySamples();
    ASSERT_GT (latency, 0);
    juce::AudioBuffer<float> out[2] { noise (4 * modeFadeSamples, 3), noise (4 * modeFadeSamples, 3) };

    render (*y, out[1], 64, [&] (int b)
    {
        if (b == 0)
            y->parameterChanged ("filt_mode", 1.0f);
    });

    render (*x, out[0], 64, [&] (int b)
    {
        if (b == 0 || b == 2)
            x->parameterChanged ("filt_mode", 1.0f);
        else if (b == 4)
            x->parameterChanged ("filt_mode", 2.0f);
        else if (b == 5)
            EXPECT_EQ (x->getLatencySamples(), latency);
    });

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < modeFadeSamples; ++i)
            ASSERT_EQ (out[0].getSample (ch, i), out[1].getSample (ch, i)) << "ch " << ch << " i " << i;

    EXPECT_GT (std::abs (out[0].getSample (0, 3 * modeFadeSamples) - out[1].getSample (0, 3 * modeFadeSamples)), 1.0e-3f);
    EXPECT_EQ (x->getLatencySamples(), 0);
}

TEST (BlockRampClock, TakesOneStepPerBlockUpTo512AndTheSteps512BlocksWouldTakeBeyond)
{
    BlockRampClock clock;

    for (int n : { 1, 64, 511, 512 })
        EXPECT_EQ (clock.stepsFor (n), 1) << n;

    EXPECT_EQ (clock.stepsFor (4096), 8);
    EXPECT_EQ (clock.stepsFor (1024), 2);

    // Blocks of 1000: the fractions carry, so 512 blocks take exactly the steps of 1000 x 512 / 512.
    clock.reset();
    int steps = 0;

    for (int b = 0; b < 512; ++b)
        steps += clock.stepsFor (1000);

    EXPECT_EQ (steps, 1000);

    // A ramp of 66 steps over blocks of 4096 ends in the ninth block, before 66 x 512 samples.
    juce::SmoothedValue<float> fade;
    fade.reset (66);
    fade.setCurrentAndTargetValue (0.0f);
    fade.setTargetValue (1.0f);
    clock.reset();
    int blocks = 0;

    while (nextBlockValue (fade, clock.stepsFor (4096)) < 1.0f)
        ++blocks;

    EXPECT_EQ (blocks + 1, 9);
    EXPECT_LE (blocks * 4096, 66 * 512);
}
