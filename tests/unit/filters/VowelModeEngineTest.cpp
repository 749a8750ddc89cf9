// The vowel mode's building blocks against their formulas: the formant table, the formant band's glide and
// peak, the vowel's modulation and the voices' level law.
#include "FilterModeRig.h"
#include "support/FormantTableCopy.h"
#include "filters/FormantBandFilter.h"
#include "filters/FormantTable.h"
#include "filters/QvTarvex_FilterModeEngine_Vowel.h"
#include "filters/QvVowel_UnitProcess.h"

using namespace qvtest;

TEST (FormantTable, HoldsTheTableAndRefusesAnUnknownVowel)
{
    EXPECT_EQ (FormantTable::getFrequency (0, 0, 1), 270.0f);
    EXPECT_EQ (FormantTable::getFrequency (9, 2, 3), 2160.0f);
    EXPECT_EQ (FormantTable::getFrequency (4, 1, 2), 1220.0f);
    EXPECT_EQ (FormantTable::getFrequency (10, 0, 0), 0.0f);
    EXPECT_EQ (FormantTable::getFrequency (-1, 0, 0), 0.0f);
    EXPECT_EQ (FormantTable::getLevelDb (7, 3), -43.0f);
    EXPECT_EQ (FormantTable::getLevelDb (5, 1), 0.0f);

    // Every character's frequencies rise band by band, and the highest voice has the highest.
    for (int v = 0; v < FormantTable::numVowels; ++v)
        for (int b = 0; b < FormantTable::numBands; ++b)
        {
            EXPECT_GT (FormantTable::getFrequency (v, 2, b), FormantTable::getFrequency (v, 1, b));
            EXPECT_GT (FormantTable::getFrequency (v, 1, b), FormantTable::getFrequency (v, 0, b));

            if (b > 0)
            {
                EXPECT_GT (FormantTable::getFrequency (v, 0, b), FormantTable::getFrequency (v, 0, b - 1));
            }
        }
}

TEST (FormantTable, EveryCellIsTheTables)
{
    // The test's own copy of the table (support/FormantTableCopy.h).
    for (int v = 0; v < FormantTable::numVowels; ++v)
    {
        for (int c = 0; c < FormantTable::numCharacters; ++c)
            for (int b = 0; b < FormantTable::numBands; ++b)
                EXPECT_EQ (FormantTable::getFrequency (v, c, b), (float) formantHz[v][c][b]) << "vowel " << v << ", character " << c << ", band " << b;

        for (int b = 1; b <= 3; ++b)
            EXPECT_EQ (FormantTable::getLevelDb (v, b), (float) formantDb[v][b - 1]) << "vowel " << v << ", band " << b;
    }
}

TEST (FormantBandFilter, CentreGlidesWithItsHalfLife)
{
    struct Case { double rate; float smoothing; int samples; double expectedHz; };

    // 30 ms at 48 kHz: about 500 Hz after 1440 samples and 750 Hz after 2880; 2.4 ms at 44.1 kHz
    // halves the distance about every 106 samples.
    const auto c48 = 0.693147 / (0.03 * 48000.0), c44 = 0.693147 / (0.0024 * 44100.0);
    const Case cases[] = { { 48000.0, 0.5f, 1440, 1000.0 * (1.0 - std::pow (1.0 - c48, 1440)) },
                           { 48000.0, 0.5f, 2880, 1000.0 * (1.0 - std::pow (1.0 - c48, 2880)) },
                           { 44100.0, 0.0f, 106, 1000.0 * (1.0 - std::pow (1.0 - c44, 106)) } };

    for (const auto& c : cases)
    {
        FormantBandFilter filter;
        filter.prepare (c.rate);
        filter.setSmoothing (c.smoothing);
        juce::AudioBuffer<float> audio (2, c.samples);
        audio.clear();
        juce::dsp::AudioBlock<float> block (audio);
        filter.process (block, block, 1000.0f, 0.2f, c.samples);
        EXPECT_NEAR (filter.getSmoothedFrequency(), c.expectedHz, 0.01 * c.expectedHz) << c.samples;
    }

    EXPECT_NEAR (1000.0 * (1.0 - std::pow (1.0 - c48, 1440)), 500.0, 1.0);
    EXPECT_NEAR (1000.0 * (1.0 - std::pow (1.0 - c44, 106)), 500.0, 5.0);
    EXPECT_FLOAT_EQ (FormantBandFilter::glideTimeFor (1.0f), 0.48f);
}

TEST (FormantBandFilter, PeakGainIsTheInverseDamping)
{
    constexpr double rate = 44100.0, hz = 1000.0;

    for (const auto damping : { 0.5f, 0.2f, 0.091f })
    {
        FormantBandFilter filter;
        filter.prepare (rate);
        filter.setSmoothing (0.0f);
        juce::AudioBuffer<float> audio (2, (int) rate);

        for (int i = 0; i < audio.getNumSamples(); ++i)
            for (int ch = 0; ch < 2; ++ch)
                audio.setSample (ch, i, 0.01f * (float) std::sin (juce::MathConstants<double>::twoPi * hz * i / rate));

        for (int start = 0; start < audio.getNumSamples(); start += 512)
        {
            const auto n = juce::jmin (512, audio.getNumSamples() - start);
            juce::dsp::AudioBlock<float> block (audio.getArrayOfWritePointers(), 2, (size_t) start, (size_t) n);
            filter.process (block, block, (float) hz, damping, n);
        }

        const auto half = audio.getNumSamples() / 2;
        EXPECT_NEAR (audio.getRMSLevel (0, half, half) / (0.01 / std::sqrt (2.0)), 1.0 / damping, 0.01 / damping) << damping;
    }
}

TEST (QvVowel_UnitProcess, ModulationMovesTheVowelReflectedAndWrapped)
{
    struct Case { int vowel; float modulation; int expected; };

    for (const auto c : { Case { 0, 1.0f, 9 }, Case { 5, 1.0f, 4 }, Case { 0, -1.0f, 9 }, Case { 9, -1.0f, 0 },
                          Case { 2, -0.5f, 2 }, Case { 0, 0.5f, 4 }, Case { 3, 0.0f, 3 }, Case { 8, 0.3f, 0 } })
        EXPECT_EQ (QvVowel_UnitProcess::modulatedVowel (c.vowel, c.modulation), c.expected) << c.vowel << " " << c.modulation;
}

TEST (QvVowel_UnitProcess, LevelFollowsTheVoiceLaw)
{
    // A voice at each level against the same voice at 0.5, after the ramp of 26 blocks.
    struct Case { float level; double gain; };

    for (const auto c : { Case { 0.0f, 0.0 }, Case { 0.25f, std::pow (10.0, (24.0 * std::pow (0.25, 0.125) - 24.0) / 20.0) },
                          Case { 1.0f, std::pow (10.0, 24.0 / 20.0) } })
    {
        FilterModeRig rig (std::make_unique<QvTarvex_FilterModeEngine_Vowel>(), "vowel_", 44100.0, 256),
                      unity (std::make_unique<QvTarvex_FilterModeEngine_Vowel>(), "vowel_", 44100.0, 256);
        rig.set ("vowel_v1_lev", c.level);

        auto a = noiseSignal (40 * 256, 0.2f, 2), b = a;
        rig.run (a, 256);
        unity.run (b, 256);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 39 * 256; i < 40 * 256; ++i)
                ASSERT_NEAR (a.getSample (ch, i), c.gain * b.getSample (ch, i), 1.0e-5 * std::max (1.0, c.gain)) << c.level;
    }
}

TEST (VowelModeEngine, ASwitchedOffVoiceFadesOverItsStepsOfBlocks)
{
    // Voice 2 switched off at 44.1 kHz: its ramp of floor (0.0006 fs) = 26 steps takes three steps a
    // block, and the voice is added while the third is above 0; in the first block where it is not, it
    // fades from its last weight to silence across the block. A block beyond 512 samples takes the steps
    // of the 512-sample blocks in its time. From the next block on the output is a twin's whose voice 2
    // never played.
    for (const auto blockSize : { 256, 512, 2048 })
    {
        SCOPED_TRACE (blockSize);
        const auto stepsPerBlock = std::max (1, blockSize / 512);
        const auto fadeOutBlock = (26 + 3 * stepsPerBlock - 1) / (3 * stepsPerBlock);

        FilterModeRig rig (std::make_unique<QvTarvex_FilterModeEngine_Vowel>(), "vowel_", 44100.0, blockSize),
                      twin (std::make_unique<QvTarvex_FilterModeEngine_Vowel>(), "vowel_", 44100.0, blockSize);
        rig.set ("vowel_v2_onoff", 1.0f);

        auto warmUp = noiseSignal (10 * 2048, 0.2f, 2), warmUpTwin = warmUp;
        rig.run (warmUp, blockSize);
        twin.run (warmUpTwin, blockSize);
        rig.set ("vowel_v2_onoff", 0.0f);

        for (int k = 1; k <= fadeOutBlock + 3; ++k)
        {
            auto a = noiseSignal (blockSize, 0.2f, 100 + k), b = a;
            rig.runBlock (a, 0, blockSize);
            twin.runBlock (b, 0, blockSize);
            float difference = 0.0f;

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    difference = std::max (difference, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));

            if (k <= fadeOutBlock)
                EXPECT_GT (difference, 1.0e-4f) << "block " << k;
            else
                EXPECT_EQ (difference, 0.0f) << "block " << k;
        }
    }
}
