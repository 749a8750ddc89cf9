// Random automation of every parameter at the extremes of rate and block size: the output stays finite
// and within the clip, and the plug-in sounds normal again once the parameters are back at their
// defaults (no stage is left with a broken state).
#include "support/ChainHelpers.h"

using namespace qvtest;

class EngineAutomation : public EachFormat {};

TEST_P (EngineAutomation, RandomAutomationKeepsTheOutputFiniteAndTheChainHealthy)
{
    const auto& table = paramTable();
    juce::Random random (20240611);

    for (const auto rate : { 22050.0, 44100.0, 96000.0, 192000.0 })
    {
        auto p = load (rate, 4096);
        ASSERT_NE (p, nullptr);

        for (const auto blockSize : { 1, 64, 512, 4096 })
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, blocks of " << blockSize);
            p->prepare (rate, blockSize);

            const auto blocks = juce::jmax (12, 3072 / blockSize);
            juce::AudioBuffer<float> in (2, blockSize), out (2, blockSize);

            for (int b = 0; b < blocks; ++b)
            {
                for (int k = 0; k < 3; ++k)
                    p->setParameter (random.nextInt (QvParamTable::numParams), random.nextFloat());

                // Loud noise, now and then a full-scale step.
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < blockSize; ++i)
                        in.setSample (ch, i, random.nextInt (50) == 0 ? 1.0f : 2.0f * random.nextFloat() - 1.0f);

                p->process (in.getArrayOfReadPointers(), out.getArrayOfWritePointers(), blockSize, nullptr);
                expectFiniteWithin (out, 24.0f);

                if (HasFatalFailure())
                    return;
            }
        }

        // Back at the defaults (with the flat path of the crossover mode at dry/wet 0), noise comes out at
        // the chain's gain.
        for (int i = 0; i < QvParamTable::numParams; ++i)
            p->setParameter (i, table.getDefault (i) / table.getRangeEnd (i));

        setRaw (*p, "filt_mode", 2.0f);
        setRaw (*p, "filt_dw", 0.0f);
        setRaw (*p, "out_lim", 0.0f);
        p->prepare (rate, 512);
        settle (*p, rate, 512);

        const auto noise = qvhost::makeSignal ("noise", rate, (int) (rate * 0.2));
        qvhost::RenderSettings settings;
        const auto out = qvhost::render (*p, noise, rate, settings);
        const auto window = (int) (rate * 0.1);

        for (int ch = 0; ch < 2; ++ch)
            EXPECT_NEAR (rms (out, ch, out.getNumSamples() - window, window) / rms (noise, ch, out.getNumSamples() - window, window),
                         centreGain(), 0.01f) << rate;
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, EngineAutomation, ::testing::Values (Format::vst3, Format::vst2), formatName);
