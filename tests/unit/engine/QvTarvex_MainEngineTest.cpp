#include "engine/QvTarvex_MainEngine.h"
#include "processor/QvParamTable.h"

#include <gtest/gtest.h>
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
