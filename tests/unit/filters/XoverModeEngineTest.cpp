// The crossover's building blocks against their formulas: the sections' coefficients (held below half the
// rate), the mute ramp counted in blocks, a band's mix and level, and a block of more than two channels.
#include "FilterModeRig.h"
#include "support/BlockRampLaw.h"
#include "support/FilterLaws.h"
#include "filters/CrossoverSection.h"
#include "filters/QvTarvex_FilterModeEngine_Xover.h"
#include "filters/QvXover_BandProcess.h"

using namespace qvtest;

namespace
{
// Moves a section's frequency ramp to its end.
void glideTo (CrossoverSection& section, float hz)
{
    for (int k = 0; k < 1000; ++k)
        section.advance (hz);
}

FilterModeRig xoverRig (double rate, int maxBlock = 512)
{
    return FilterModeRig (std::make_unique<QvTarvex_FilterModeEngine_Xover>(), "xover_", rate, maxBlock);
}
} // namespace

TEST (CrossoverSection, CoefficientsFollowTheTangentFormAndStayStable)
{
    struct Case { double rate; float hz; double heldHz; };

    // 14 kHz at 22.05 and 24 kHz lies above half the rate: the section holds 0.45 x rate. At a
    // quarter of the rate the sine-cosine quotient is 0 / 0.
    const Case cases[] = { { 44100.0, 254.95f, 254.95 }, { 44100.0, 4427.19f, 4427.19 }, { 22050.0, 14000.0f, 9922.5 },
                           { 24000.0, 14000.0f, 10800.0 }, { 44100.0, 11025.0f, 11025.0 }, { 28000.0, 14000.0f, 12600.0 },
                           { 192000.0, 50.0f, 50.0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.hz << " Hz at " << c.rate);
        CrossoverSection section;
        section.prepare (c.rate);
        glideTo (section, c.hz);

        const auto t = std::tan (juce::MathConstants<double>::pi * c.heldHz / c.rate);
        const auto a = section.getAllpassCoefficient();
        EXPECT_NEAR (a, (t - 1.0) / (t + 1.0), 2.0e-4);
        EXPECT_LT (std::abs (a), 1.0f);
        EXPECT_FLOAT_EQ (section.getLowpassGain(), (a + 1.0f) * 0.5f);

        // An impulse decays through both paths.
        float low = 0.0f, high = 0.0f, last = 0.0f;

        for (int i = 0; i < 20000; ++i)
        {
            section.tick (0, i == 0 ? 1.0f : 0.0f, low, high);
            last = std::abs (low) + std::abs (high);
        }

        EXPECT_LT (last, 1.0e-6f);
    }
}

TEST (CrossoverSection, FrequencyGlidesOneStepPerBlock)
{
    CrossoverSection section;
    section.prepare (48000.0);   // floor (48000 x 0.0008) = 38 steps
    glideTo (section, 1000.0f);

    section.advance (1380.0f);
    EXPECT_NEAR (section.getFrequency(), 1010.0f, 1.0e-3f);

    for (int k = 1; k < 38; ++k)
        section.advance (1380.0f);

    EXPECT_FLOAT_EQ (section.getFrequency(), 1380.0f);
}

TEST (XoverModeEngine, MuteFadesOverItsRampInBlocks)
{
    // Low and high muted for good and every band bypassed: the output is the mid band times its mute
    // gain, which falls by 1 / 38 per block at 48 kHz for blocks up to 512 samples; a longer block takes
    // the steps of the 512-sample blocks in its time.
    constexpr double rate = 48000.0;

    for (const auto blockSize : { 64, 300, 2048 })
    {
        SCOPED_TRACE (blockSize);
        const auto stepsPerBlock = std::max (1, blockSize / 512);
        auto muted = xoverRig (rate, blockSize), reference = xoverRig (rate, blockSize);

        for (auto* rig : { &muted, &reference })
            for (auto* id : { "xover_low_byp", "xover_mid_byp", "xover_high_byp", "xover_low_mute", "xover_high_mute" })
                rig->set (id, 1.0f);

        auto warmUp = noiseSignal (60 * blockSize, 0.2f, 3), warmUpReference = warmUp;
        muted.run (warmUp, blockSize);
        reference.run (warmUpReference, blockSize);

        muted.set ("xover_mid_mute", 1.0f);

        // Within a block the gain moves sample by sample from the last block's step to this block's.
        for (int k = 1; k <= 40; ++k)
        {
            auto a = noiseSignal (blockSize, 0.2f, 100 + k), b = a;
            muted.runBlock (a, 0, blockSize);
            reference.runBlock (b, 0, blockSize);
            const auto doneBefore = std::min (38, (k - 1) * stepsPerBlock), done = std::min (38, k * stepsPerBlock);

            for (int i = 0; i < blockSize; ++i)
            {
                const auto g = blockRampAt (1.0 - doneBefore / 38.0, 1.0 - done / 38.0, done - doneBefore, stepsPerBlock, i, blockSize);
                ASSERT_NEAR (a.getSample (0, i), g * b.getSample (0, i), 1.0e-6f) << "block " << k << " sample " << i;
            }
        }
    }
}

TEST (XoverModeEngine, ProcessesTwoChannelsOfAWiderBlock)
{
    QvTarvex_FilterModeEngine_Xover xover;
    juce::AudioBuffer<float> targets (10, 256), modSource (2, 256);
    targets.clear();
    modSource.clear();
    xover.setModulationBuffers (targets.getArrayOfWritePointers(), 256, 10);

    for (auto* id : { "xover_low_level", "xover_mid_level", "xover_high_level" })
        xover.parameterChanged (id, 0.5f);

    xover.prepare ({ 44100.0, 256, 4 });

    auto audio = noiseSignal (256, 0.5f, 9);
    audio.setSize (4, 256, true);

    for (int ch = 2; ch < 4; ++ch)
        juce::FloatVectorOperations::fill (audio.getWritePointer (ch), 0.25f, 256);

    for (int k = 0; k < 20; ++k)
    {
        juce::dsp::AudioBlock<float> block (audio);
        xover.process (juce::dsp::ProcessContextReplacing<float> (block), modSource, 0.0f, false, 256);
    }

    for (int ch = 2; ch < 4; ++ch)
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ (audio.getSample (ch, i), 0.25f);

    EXPECT_GT (audio.getRMSLevel (0, 0, 256), 0.0f);
    EXPECT_TRUE (std::isfinite (audio.getRMSLevel (0, 0, 256)));
}

TEST (XoverBandProcess, MixAndLevelFollowTheirLaws)
{
    // Mix 0 gives the band as it came times level and 1.3: drive, width and pan are gone. The level
    // law: silence at 0, unity at 0.5, 24 v^0.125 - 24 dB below and 24 v^4 dB above.
    struct Case { float level; double gain; };

    for (const auto c : { Case { 0.0f, 0.0 }, Case { 0.25f, std::pow (10.0, (24.0 * std::pow (0.25, 0.125) - 24.0) / 20.0) },
                          Case { 0.5f, 1.0 }, Case { 0.75f, std::pow (10.0, 24.0 * std::pow (0.75, 4.0) / 20.0) },
                          Case { 1.0f, std::pow (10.0, 24.0 / 20.0) } })
    {
        SCOPED_TRACE (c.level);
        QvXover_BandProcess band (1);

        for (auto [id, value] : std::initializer_list<std::pair<const char*, float>> {
                 { "xover_mid_mix", 0.0f }, { "xover_mid_drive", 1.0f }, { "xover_mid_width", 0.0f },
                 { "xover_mid_pan", 0.0f }, { "xover_mid_level", c.level } })
            band.parameterChanged (id, value);

        band.prepare ({ 44100.0, 128, 2 });
        juce::AudioBuffer<float> dry (2, 128), modSource (2, 128);
        modSource.clear();
        auto audio = noiseSignal (128, 0.3f, 4);
        const auto input = audio;
        band.processBand (juce::dsp::AudioBlock<float> (audio), modSource, juce::dsp::AudioBlock<float> (dry), 128);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 128; ++i)
                ASSERT_NEAR (audio.getSample (ch, i), c.gain * 1.3 * input.getSample (ch, i), 1.0e-5);
    }
}
