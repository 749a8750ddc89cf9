/*
 * Drives the amp stage with a constant 1 in 256-sample blocks at 48 kHz and checks the settled
 * last sample of each channel. The checks cover the level law, the clipped modulated level, the
 * pan law and its ramp, and modulated pan. Rig owns the stage and a two-channel source buffer.
 * Channel 0 feeds MOD1 and channel 1 feeds MOD2, and each is filled with one constant. Expected
 * values are scaled by centre, the output at level 1 with pan 0.5.
 */
#include "engine/QvTarvex_Amp.h"

#include <gtest/gtest.h>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;

struct Rig
{
    Rig()
    {
        amp.prepare ({ rate, (juce::uint32) blockSize, 2 });
        // JUCE leaves a new AudioBuffer's contents undefined, so the sources must be zeroed before
        // unmodulated tests.
        modSource.clear();
    }

    // Runs blocks of a constant 1 through the stage; returns the last block's last sample per channel.
    std::pair<float, float> settle (int blocks = 200)
    {
        juce::AudioBuffer<float> audio (2, blockSize);

        for (int b = 0; b < blocks; ++b)
        {
            // The block is refilled each time because process overwrites it in place.
            for (int ch = 0; ch < 2; ++ch)
                juce::FloatVectorOperations::fill (audio.getWritePointer (ch), 1.0f, blockSize);

            juce::dsp::AudioBlock<float> block (audio);
            amp.process (juce::dsp::ProcessContextReplacing<float> (block), modSource, blockSize);
        }

        // The default 200 blocks are 51200 samples, about 1.07 s at 48 kHz.
        return { audio.getSample (0, blockSize - 1), audio.getSample (1, blockSize - 1) };
    }

    void setSources (float mod1, float mod2)
    {
        juce::FloatVectorOperations::fill (modSource.getWritePointer (0), mod1, modSource.getNumSamples());
        juce::FloatVectorOperations::fill (modSource.getWritePointer (1), mod2, modSource.getNumSamples());
    }

    QvTarvex_Amp amp;
    juce::AudioBuffer<float> modSource { 2, blockSize + 1 };
};

// This is about 0.8485: 1.2 on each side split by sqrt (0.5).
const float centre = 1.2f * std::sqrt (0.5f);
} // namespace

TEST (QvTarvex_Amp, UnmodulatedLevelFollowsItsDecibelLaw)
{
    struct Case { float level; float gain; };

    // 24 x sqrt (level) - 24 dB: never silent.
    for (const auto c : { Case { 1.0f, 1.0f }, Case { 0.5f, 0.44523f }, Case { 0.25f, 0.25119f }, Case { 0.0f, 0.063096f } })
    {
        // For example, level 0.5 gives 24 x 0.7071 - 24 = -7.03 dB, a gain of 0.4452, and level 0
        // gives -24 dB, or 0.0631.
        SCOPED_TRACE (c.level);
        // A fresh rig per case keeps smoothing state from carrying over.
        Rig rig;
        rig.amp.parameterChanged ("filt_amp", c.level);
        const auto out = rig.settle();
        EXPECT_NEAR (out.first, c.gain * centre, 2.0e-4f);
        EXPECT_NEAR (out.second, c.gain * centre, 2.0e-4f);
    }
}

TEST (QvTarvex_Amp, ModulatedLevelIsLinearAndClipped)
{
    // The cases follow gain = clip (level + depth x mod1, 0, 1.05), with depth = 2 x depthParam -
    // 1. For example, 0.5 + 1 x 0.3 = 0.8, and 1 + 0.8 = 1.8 clips to 1.05.
    struct Case { float level, depthParam, mod1, gain; };

    for (const auto c : { Case { 0.5f, 1.0f, 0.0f, 0.5f },    // a depth set with a silent source: linear 0.5
                          Case { 0.0f, 1.0f, 0.0f, 0.0f },    // ... and level 0 is silence
                          Case { 0.5f, 1.0f, 0.3f, 0.8f },
                          Case { 1.0f, 1.0f, 0.8f, 1.05f },   // clipped at 1.05
                          Case { 0.5f, 0.0f, 0.8f, 0.0f } })  // full negative depth pulls it to 0
    {
        SCOPED_TRACE (testing::Message() << c.level << " " << c.depthParam << " " << c.mod1);
        Rig rig;
        rig.amp.parameterChanged ("filt_amp", c.level);
        rig.amp.parameterChanged ("filt_amp_m1", c.depthParam);
        rig.setSources (c.mod1, 0.9f);   // MOD2 has no depth
        const auto out = rig.settle();
        EXPECT_NEAR (out.first, c.gain * centre, 2.0e-3f);
    }
}

TEST (QvTarvex_Amp, PanLawGivesEqualPowerAndRampsOverItsBlocks)
{
    struct Case { float pan, left, right; };

    // Gains follow 1.2 x sqrt (1 - pan) left and 1.2 x sqrt (pan) right. At pan 0.25 these are
    // 1.039 and 0.6.
    for (const auto c : { Case { 0.5f, centre, centre }, Case { 0.0f, 1.2f, 0.0f }, Case { 1.0f, 0.0f, 1.2f },
                          Case { 0.25f, 1.2f * std::sqrt (0.75f), 0.6f } })
    {
        SCOPED_TRACE (c.pan);
        Rig rig;
        rig.amp.parameterChanged ("filt_pan", c.pan);
        rig.settle (1);
        const auto out = rig.settle();
        EXPECT_NEAR (out.first, c.left, 2.0e-3f);
        EXPECT_NEAR (out.second, c.right, 2.0e-3f);
    }

    // A pan change takes floor (rate x 0.0004) blocks: 19 at 48 kHz.
    Rig rig;
    rig.settle();
    rig.amp.parameterChanged ("filt_pan", 0.0f);
    const auto ramp = (int) std::floor (rate * 0.0004);
    // After 18 of the 19 blocks the right channel has not yet reached silence.
    EXPECT_GT (rig.settle (ramp - 1).second, 0.01f);
    EXPECT_NEAR (rig.settle (1).second, 0.0f, 1.0e-6f);
}

TEST (QvTarvex_Amp, ModulatedPanMovesTheImage)
{
    Rig rig;
    rig.amp.parameterChanged ("filt_pan_m2", 1.0f);
    rig.setSources (0.0f, 0.5f);   // pan 0.5 + 0.5 = fully right
    // The run is 400 blocks, twice the default, so the modulated pan has room to settle.
    const auto out = rig.settle (400);
    EXPECT_NEAR (out.first, 0.0f, 2.0e-3f);
    EXPECT_NEAR (out.second, 1.2f, 2.0e-3f);
}
