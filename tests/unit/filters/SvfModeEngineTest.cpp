// The state-variable filter mode driven directly: latency, block-counted ramps, modulation paths.
#include "FilterModeRig.h"
#include "support/FilterLaws.h"
#include "filters/QvTarvex_FilterModeEngine_SVF.h"

using namespace qvtest;

namespace
{
FilterModeRig svfRig (double rate, int maxBlock = 1024)
{
    return FilterModeRig (std::make_unique<QvTarvex_FilterModeEngine_SVF>(), "svf_", rate, maxBlock);
}
} // namespace

TEST (SvfModeEngine, ReportsItsOversamplersLatency)
{
    for (const auto rate : { 22050.0, 44100.0, 192000.0 })
    {
        auto rig = svfRig (rate, 256);
        EXPECT_EQ (rig.mode->getLatencySamples(), oversamplerLatency());
    }

    EXPECT_GT (oversamplerLatency(), 0);
}

TEST (SvfModeEngine, RampsAdvanceOneStepPerBlockWhateverTheBlockSize)
{
    // A small DC level passes the low-pass at the top of its range untouched, so each block's gain shows
    // the drive (small-signal gain k / sin (k)) or the low-pass share of the morph (sqrt (1 - 2m)).
    struct Case { const char* id; double seconds; std::function<double (double)> gainAt; };

    const Case cases[] = {
        { "svf_drive", 0.0004, [] (double v) { return sineDriveGain (v); } },
        { "svf_mode", 0.0007, [] (double m) { return m < 0.5 ? tabulatedSqrt (1.0 - 2.0 * m) * sineDriveGain (0.0) : 0.0; } },
    };

    for (const auto& c : cases)
        for (const auto rate : { 44100.0, 96000.0 })
            for (const auto blockSize : { 64, 300 })
            {
                SCOPED_TRACE (juce::String (c.id) + " at " + juce::String (rate) + ", blocks of " + juce::String (blockSize));
                auto rig = svfRig (rate);
                auto settle = constantSignal ((int) rate, 0.001f);
                rig.run (settle, blockSize);

                const auto steps = (int) std::floor (rate * c.seconds);
                rig.set (c.id, 1.0f);

                // Within a block the ramp moves sample by sample from the last block's step to this
                // block's, and the oversampler delays what leaves by a few samples: the block's last
                // sample lies between the two steps, and on the last step once the ramp has ended.
                for (int j = 1; j <= steps + 3; ++j)
                {
                    auto block = constantSignal (blockSize, 0.001f);
                    rig.runBlock (block, 0, blockSize);
                    const auto before = 0.001 * c.gainAt (std::min (1.0, (double) (j - 1) / steps));
                    const auto after = 0.001 * c.gainAt (std::min (1.0, (double) j / steps));
                    const auto tolerance = 2.0e-3 * 0.001 + 1.0e-3 * std::max (before, after);
                    const auto y = block.getSample (0, blockSize - 1);
                    ASSERT_GE (y, std::min (before, after) - tolerance) << "block " << j;
                    ASSERT_LE (y, std::max (before, after) + tolerance) << "block " << j;
                }
            }
}

TEST (SvfModeEngine, CutoffFollowsItsModulationPerSample)
{
    // Blocks of every size that keeps the coefficient updates on the same samples give identical
    // output; a control taken once per block would not. (No other control moves: their ramps count
    // blocks.)
    const auto input = noiseSignal (16384, 0.3f);
    const auto mod = [] (juce::int64 position, int) { return 0.5f + 0.5f * (float) std::sin (0.003 * (double) position); };
    juce::AudioBuffer<float> reference;

    for (const auto blockSize : { 1024, 512, 64, 16 })
    {
        SCOPED_TRACE (blockSize);
        auto rig = svfRig (44100.0);
        rig.set ("svf_cf", 0.2f);
        rig.set ("svf_cf_mod1", 1.0f);
        auto audio = input;
        rig.run (audio, blockSize, mod);

        if (reference.getNumSamples() == 0)
            reference = audio;
        else
            EXPECT_EQ (maxDifference (audio, reference), 0.0f);
    }

    auto unmodulated = svfRig (44100.0);
    unmodulated.set ("svf_cf", 0.2f);
    auto audio = input;
    unmodulated.run (audio, 512);
    EXPECT_GT (maxDifference (audio, reference), 0.05f);
}

TEST (SvfModeEngine, ModulationAddsDepthTimesSourceToTheKnob)
{
    // Each target against the knob set to the sum. Drive, resonance, mode and offset take the first
    // sample of each block, so a source that holds its value only there acts fully.
    struct Case { const char* knob; float knobValue; float depthRaw; float source; bool firstSampleOnly; float sum; };

    const Case cases[] = {
        { "svf_cf", 0.25f, 1.0f, 0.5f, false, 0.75f },
        { "svf_cf", 0.75f, 0.0f, 0.25f, false, 0.5f },
        { "svf_drive", 0.25f, 1.0f, 0.25f, true, 0.5f },
        { "svf_reso", 0.5f, 0.75f, 0.5f, true, 0.75f },
        { "svf_mode", 0.25f, 1.0f, 0.5f, true, 0.75f },
        { "svf_offset", 0.5f, 1.0f, 0.25f, true, 0.75f },
    };

    const auto input = noiseSignal (8192, 0.3f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.knob) + " " + juce::String (c.knobValue) + " + " + juce::String (2.0f * c.depthRaw - 1.0f)
                      + " x " + juce::String (c.source));
        auto modulated = svfRig (44100.0);
        modulated.set (c.knob, c.knobValue);
        modulated.set (juce::String (c.knob) + "_mod1", c.depthRaw);
        auto a = input;
        modulated.run (a, 256, [c] (juce::int64, int i) { return c.firstSampleOnly && i > 0 ? 0.0f : c.source; });

        auto knob = svfRig (44100.0);
        knob.set (c.knob, c.sum);
        auto b = input;
        knob.run (b, 256);

        EXPECT_LT (maxDifference (a, b), 1.0e-5f);
    }
}

TEST (SvfModeEngine, ExponentialDepthShapesTheCutoffDepth)
{
    const auto input = noiseSignal (8192, 0.3f);
    auto modulated = svfRig (44100.0);
    modulated.mode->setModDepExp (true);
    modulated.set ("svf_cf", 0.25f);
    modulated.set ("svf_cf_mod1", 0.75f);   // depth 0.5, shaped to 0.5^2.1
    auto a = input;
    modulated.run (a, 256, [] (juce::int64, int) { return 1.0f; });

    auto knob = svfRig (44100.0);
    knob.set ("svf_cf", 0.25f + std::pow (0.5f, 2.1f));
    auto b = input;
    knob.run (b, 256);

    EXPECT_LT (maxDifference (a, b), 1.0e-3f);
}

TEST (SvfModeEngine, ATypeChangeTakesTheNextBlockAndRestartsTheCoreLeftBehind)
{
    // Both cores wide open pass a 3 kHz tone; a core that starts again glides up from 26 Hz and first
    // blocks it.
    const auto tone = [] (int n)
    {
        juce::AudioBuffer<float> b (2, n);

        for (int i = 0; i < n; ++i)
            for (int ch = 0; ch < 2; ++ch)
                b.setSample (ch, i, 0.1f * (float) std::sin (juce::MathConstants<double>::twoPi * 3000.0 * i / 44100.0));

        return b;
    };

    auto rig = svfRig (44100.0);
    auto settle = tone (44100);
    rig.run (settle, 256);
    const auto open = settle.getRMSLevel (0, 44100 - 256, 256);

    // Type2 runs one block from its own rest state; Type1, left behind, is restarted after it.
    rig.set ("svf_ftype", 1.0f);
    auto switched = tone (256);
    rig.runBlock (switched, 0, 256);
    EXPECT_LT (switched.getRMSLevel (0, 128, 128), 0.1f * open);

    rig.set ("svf_ftype", 0.0f);
    auto back = tone (256);
    rig.runBlock (back, 0, 256);
    EXPECT_LT (back.getRMSLevel (0, 128, 128), 0.1f * open);

    auto later = tone (44100);
    rig.run (later, 256);
    EXPECT_NEAR (later.getRMSLevel (0, 44100 - 256, 256), open, 0.01f * open);
}
