// Random automation of every parameter at the extremes of rate and block size, through the built
// plug-in. Each pass holds one filter mode while everything else moves (a mode switch would reset the
// mode and hide a broken state); afterwards, with every other parameter back at its default and the
// limiter and equaliser on, the plug-in answers like a fresh one in that same mode, so no stage was left
// broken. (Whether the output stays finite before the processor's final clip, which turns a non-finite
// sample into silence, is checked on the engine itself: tests/unit/engine/EngineAutomationTest.cpp.)
#include "support/ChainHelpers.h"
#include "support/ResponseMeasurement.h"

using namespace qvtest;

namespace
{
// Every parameter at its default but the filter mode, with the limiter and the equaliser on.
void setRecoverySetting (qvhost::HostedPlugin& p)
{
    const auto& table = paramTable();

    for (int i = 0; i < QvParamTable::numParams; ++i)
        if (table.paramIds[i] != "filt_mode")
            p.setParameter (i, table.getDefault (i) / table.getRangeEnd (i));

    setRaw (p, "out_lim", 1.0f);
    setRaw (p, "eq_on", 1.0f);
}

} // namespace

class EngineAutomation : public EachFormat {};

TEST_P (EngineAutomation, RandomAutomationLeavesEveryStageHealthy)
{
    const auto filtMode = paramIndex ("filt_mode");
    juce::Random random (20240611);
    int pass = 0;

    for (const auto rate : { 22050.0, 44100.0, 96000.0, 192000.0 })
    {
        // Prepared for the largest block first, so that the smaller ones below re-prepare nothing.
        FilterHost automated (rate, 4096, GetParam());
        ASSERT_TRUE (automated.loaded());
        auto& p = automated.get();

        for (const auto blockSize : { 1, 64, 512, 4096 })
        {
            const auto mode = pass++ % 5;
            SCOPED_TRACE (testing::Message() << rate << " Hz, blocks of " << blockSize << ", mode " << mode);
            p.prepare (rate, blockSize);
            setRaw (p, "filt_mode", (float) mode);

            const auto blocks = juce::jmax (12, 3072 / blockSize);
            juce::AudioBuffer<float> in (2, blockSize), out (2, blockSize);

            for (int b = 0; b < blocks; ++b)
            {
                for (int k = 0; k < 3; ++k)
                    if (const auto index = random.nextInt (QvParamTable::numParams); index != filtMode)
                        p.setParameter (index, random.nextFloat());

                // Loud noise, now and then a full-scale step.
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < blockSize; ++i)
                        in.setSample (ch, i, random.nextInt (50) == 0 ? 1.0f : 2.0f * random.nextFloat() - 1.0f);

                p.process (in.getArrayOfReadPointers(), out.getArrayOfWritePointers(), blockSize, nullptr);
                expectFiniteWithin (out, 24.0f);

                if (HasFatalFailure())
                    return;
            }

            // Through the automated mode, limiter and equaliser on, against a plug-in never automated,
            // both heard in blocks of 512 (the smaller prepare re-prepares nothing).
            FilterHost fresh (rate, 512, GetParam());
            ASSERT_TRUE (fresh.loaded());
            p.prepare (rate, 512);
            automated.renderBlockSize = 512;

            for (auto* host : { &automated, &fresh })
            {
                setRecoverySetting (host->get());
                setRaw (host->get(), "filt_mode", (float) mode);
                host->settle (1.0);
            }

            expectSameResponse (automated, fresh, gridBelowNyquist ({ 100.0, 1000.0, 5000.0, 12000.0 }, rate));
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, EngineAutomation, ::testing::Values (Format::vst3, Format::vst2), formatName);
