// The dual filter mode driven directly: latency per routing, block-counted level ramp, and the unit
// modulation paths (cutoff per sample, offset per block, pan through its smoother, level through its
// 20 Hz filter), which always mix with linear depths.
#include "FilterModeRig.h"
#include "support/FilterLaws.h"
#include "filters/QvTarvex_FilterModeEngine_Dual.h"

using namespace qvtest;

namespace
{
FilterModeRig dualRig (double rate, int maxBlock = 1024)
{
    return FilterModeRig (std::make_unique<QvTarvex_FilterModeEngine_Dual>(), "dual_", rate, maxBlock);
}

bool depthIsActive (float depthRaw) { return depthRaw != 0.5f; }

// The level of a settled block on one channel.
float lastSample (const juce::AudioBuffer<float>& b, int channel) { return b.getSample (channel, b.getNumSamples() - 1); }
} // namespace

TEST (DualModeEngine, LatencyFollowsRoutingAndSwitches)
{
    struct Case { float route; bool on1, on2; int units; };

    const Case cases[] = { { 0, true, false, 1 }, { 0, false, true, 1 }, { 0, true, true, 2 }, { 0, false, false, 0 },
                           { 1, true, false, 1 }, { 1, false, true, 1 }, { 1, true, true, 1 }, { 1, false, false, 0 } };

    auto rig = dualRig (48000.0, 256);

    for (const auto& c : cases)
    {
        rig.set ("dual_route", c.route);
        rig.set ("dual_f1_onoff", c.on1 ? 1.0f : 0.0f);
        rig.set ("dual_f2_onoff", c.on2 ? 1.0f : 0.0f);
        EXPECT_EQ (rig.mode->getLatencySamples(), c.units * oversamplerLatency());
    }
}

TEST (DualModeEngine, LevelRampsOneStepPerBlockWhateverTheBlockSize)
{
    for (const auto rate : { 44100.0, 96000.0 })
        for (const auto blockSize : { 64, 300 })
        {
            SCOPED_TRACE (juce::String (rate) + ", blocks of " + juce::String (blockSize));
            auto rig = dualRig (rate);
            auto settle = constantSignal ((int) rate, 0.001f);
            rig.run (settle, blockSize);
            const auto unity = lastSample (settle, 0);

            const auto steps = (int) std::floor (rate * 0.0006);
            const auto top = std::pow (10.0, 24.0 / 20.0);
            rig.set ("dual_f1_level", 1.0f);

            for (int j = 1; j <= steps + 3; ++j)
            {
                auto block = constantSignal (blockSize, 0.001f);
                rig.runBlock (block, 0, blockSize);
                const auto expected = 1.0 + (top - 1.0) * std::min (1.0, (double) j / steps);
                ASSERT_NEAR (lastSample (block, 0) / unity, expected, 1.0e-3 * expected) << "block " << j;
            }
        }
}

TEST (DualModeEngine, CutoffFollowsItsModulationPerSample)
{
    const auto input = noiseSignal (16384, 0.3f);
    const auto mod = [] (juce::int64 position, int) { return 0.5f + 0.5f * (float) std::sin (0.003 * (double) position); };
    juce::AudioBuffer<float> reference;

    for (const auto blockSize : { 1024, 512, 64, 16 })
    {
        SCOPED_TRACE (blockSize);
        auto rig = dualRig (44100.0);
        rig.set ("dual_f1_cf", 0.2f);
        rig.set ("dual_f1_cf_mod1", 1.0f);
        auto audio = input;
        rig.run (audio, blockSize, mod);

        if (reference.getNumSamples() == 0)
            reference = audio;
        else
            EXPECT_LT (maxDifference (audio, reference), 1.0e-6f);
    }

    auto unmodulated = dualRig (44100.0);
    unmodulated.set ("dual_f1_cf", 0.2f);
    auto audio = input;
    unmodulated.run (audio, 512);
    EXPECT_GT (maxDifference (audio, reference), 0.05f);
}

TEST (DualModeEngine, CutoffAndOffsetModulationAddToTheKnobsWithLinearDepths)
{
    // The exponential depth option is on, and the units ignore it. The offset takes the first sample of
    // each block, so a source that holds its value only there acts fully.
    struct Case { const char* knob; float knobValue; float depthRaw; float source; bool firstSampleOnly; float sum; };

    const Case cases[] = {
        { "dual_f1_cf", 0.25f, 0.75f, 1.0f, false, 0.75f },
        { "dual_f1_cf", 0.75f, 0.0f, 0.5f, false, 0.25f },
        { "dual_f1_offset", 0.5f, 1.0f, 0.25f, true, 0.75f },
        { "dual_f1_offset", 0.5f, 0.25f, 0.5f, true, 0.25f },
    };

    const auto input = noiseSignal (8192, 0.3f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.knob) + " " + juce::String (c.knobValue) + " + " + juce::String (2.0f * c.depthRaw - 1.0f)
                      + " x " + juce::String (c.source));
        auto modulated = dualRig (44100.0);
        modulated.mode->setModDepExp (true);
        modulated.set ("dual_f1_reso", 0.5f);
        modulated.set (c.knob, c.knobValue);
        modulated.set (juce::String (c.knob) + "_mod1", c.depthRaw);
        auto a = input;
        modulated.run (a, 256, [c] (juce::int64, int i) { return c.firstSampleOnly && i > 0 ? 0.0f : c.source; });

        auto knob = dualRig (44100.0);
        knob.set ("dual_f1_reso", 0.5f);
        knob.set (c.knob, c.sum);
        auto b = input;
        knob.run (b, 256);

        EXPECT_LT (maxDifference (a, b), 1.0e-5f);
    }
}

TEST (DualModeEngine, ModulatedLevelIsClippedAndSmoothed)
{
    // Gain = clip (level gain + modulation, 0, 15) through a 20 Hz low-pass; with a depth set, the
    // level's +24 dB top is held at 15 even while the modulation is 0.
    struct Case { float level, depthRaw, source; double expectedGain; };

    const Case cases[] = { { 0.5f, 1.0f, 0.5f, 1.5 }, { 0.5f, 0.0f, 0.5f, 0.5 }, { 0.5f, 0.0f, 1.0f, 0.0 },
                           { 1.0f, 1.0f, 0.0f, 15.0 }, { 1.0f, 0.5f, 1.0f, std::pow (10.0, 24.0 / 20.0) },
                           { 0.25f, 1.0f, 0.5f, std::pow (10.0, (24.0 * std::pow (0.25, 0.125) - 24.0) / 20.0) + 0.5 } };

    for (const auto rate : { 44100.0, 96000.0, 192000.0 })
    {
        const auto second = (int) rate;
        auto plain = dualRig (rate);
        auto reference = constantSignal (second, 0.001f);
        plain.run (reference, 512);
        const auto unity = lastSample (reference, 0);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, level " + juce::String (c.level) + " depth "
                          + juce::String (2.0f * c.depthRaw - 1.0f) + " x " + juce::String (c.source));
            auto rig = dualRig (rate);
            rig.set ("dual_f1_level", c.level);
            rig.set ("dual_f1_level_mod1", c.depthRaw);

            // After 1 s the 20 Hz filter has settled; in double precision its gain at 0 Hz is 1, so the
            // level is right within 0.05 dB at every rate.
            auto audio = constantSignal (second, 0.001f);
            rig.run (audio, 512, [c] (juce::int64, int) { return c.source; });
            const auto gain = lastSample (audio, 0) / unity;

            if (c.expectedGain > 0.0)
                EXPECT_NEAR (20.0 * std::log10 (gain), 20.0 * std::log10 (c.expectedGain), 0.05) << gain;
            else
                EXPECT_NEAR (gain, 0.0, 1.0e-6);

            EXPECT_NEAR (lastSample (audio, 1), lastSample (audio, 0), 1.0e-9);

            // Smoothed: the filter starts from rest, so 1 ms in the gain is still far below its target.
            if (depthIsActive (c.depthRaw) && c.expectedGain > 0.0)
            {
                EXPECT_LT (audio.getSample (0, (int) (rate * 0.001)) / unity, 0.5 * c.expectedGain);
            }
        }
    }
}

TEST (DualModeEngine, ModulatedPanGlidesToTheMeanOfEachBlocksEnds)
{
    // pan 0.5 + depth 1 x mean (first, last) of the block: the source is 0.1 at each block's first
    // sample, 0.5 at its last and 0.9 in between, so the pan heads for 0.8.
    auto plain = dualRig (44100.0);
    auto centre = constantSignal (44100, 0.001f);
    plain.run (centre, 512);
    const auto centreGain = lastSample (centre, 0) / tabulatedSqrt (0.5);

    auto rig = dualRig (44100.0);
    rig.set ("dual_f1_pan_mod1", 1.0f);
    const auto source = [] (juce::int64, int i) { return i == 0 ? 0.1f : i == 511 ? 0.5f : 0.9f; };

    // The smoother starts from rest (hard left) and glides: one block in, the right channel is still
    // far below its final gain.
    auto start = constantSignal (512, 0.001f);
    rig.runBlock (start, 0, 512, source);
    EXPECT_LT (start.getSample (1, 511) / centreGain, 0.9 * tabulatedSqrt (0.8));

    auto rest = constantSignal (3 * 44100, 0.001f);
    rig.run (rest, 512, source);
    EXPECT_NEAR (lastSample (rest, 0) / centreGain, tabulatedSqrt (0.2), 2.0e-3);
    EXPECT_NEAR (lastSample (rest, 1) / centreGain, tabulatedSqrt (0.8), 2.0e-3);
}
