// Random automation of every parameter, set as a host sets them, at the extremes of rate and block
// size: the engine's own output stays finite and bounded. This is checked before the processor's final
// stage, which turns any non-finite sample into silence and clips at +-24, and so would hide a fault.
#include "processor/QvtarvexAudioProcessor.h"

#include <gtest/gtest.h>

TEST (EngineAutomation, TheEngineOutputStaysFiniteBeforeTheProcessorsClip)
{
    juce::Random random (20240611);
    float loudest = 0.0f;

    for (const auto rate : { 22050.0, 44100.0, 96000.0, 192000.0 })
    {
        QvtarvexAudioProcessor p;
        p.prepareToPlay (rate, 4096);
        auto& parameters = p.getParameters();

        for (const auto blockSize : { 1, 64, 512, 4096 })
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, blocks of " << blockSize);
            p.prepareToPlay (rate, blockSize);
            juce::AudioBuffer<float> audio (2, blockSize), capture (4, blockSize);
            const auto blocks = juce::jmax (12, 3072 / blockSize);

            for (int b = 0; b < blocks; ++b)
            {
                for (int k = 0; k < 3; ++k)
                    parameters[random.nextInt (parameters.size())]->setValueNotifyingHost (random.nextFloat());

                // Loud noise, now and then a full-scale step.
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < blockSize; ++i)
                        audio.setSample (ch, i, random.nextInt (50) == 0 ? 1.0f : 2.0f * random.nextFloat() - 1.0f);

                juce::dsp::AudioBlock<float> block (audio);
                p.engine->process (juce::dsp::ProcessContextReplacing<float> (block), capture);

                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < blockSize; ++i)
                    {
                        const auto x = audio.getSample (ch, i);
                        ASSERT_TRUE (std::isfinite (x)) << "block " << b << " channel " << ch << " sample " << i;
                        loudest = juce::jmax (loudest, std::abs (x));
                    }
            }
        }
    }

    // Nothing ran away: a stage gone unstable grows far beyond this within a block (the run peaks
    // below 10; the clip after the engine sits at 24).
    EXPECT_LT (loudest, 1000.0f);
}
