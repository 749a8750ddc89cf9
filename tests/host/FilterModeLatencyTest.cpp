// The latency the state-variable and dual modes report is the delay the plug-in really applies: with
// dry/wet at 0 the output is the input times the chain's gain through the dry path, which carries each
// oversampler pass's own phase and delays the rest of that many samples.
#include "support/AlignedDryPath.h"
#include "support/ResponseMeasurement.h"

using namespace qvtest;

namespace
{
struct Case
{
    const char* name;
    std::vector<std::pair<const char*, float>> settings;
    int latencyUnits;   // in multiples of one oversampler's latency
};

const Case cases[] = {
    { "state-variable filter", { { "filt_mode", 0.0f } }, 1 },
    { "dual, serial, F1", { { "filt_mode", 3.0f } }, 1 },
    { "dual, serial, F1 and F2", { { "filt_mode", 3.0f }, { "dual_f2_onoff", 1.0f } }, 2 },
    { "dual, serial, none", { { "filt_mode", 3.0f }, { "dual_f1_onoff", 0.0f } }, 0 },
    { "dual, parallel, F1 and F2", { { "filt_mode", 3.0f }, { "dual_route", 1.0f }, { "dual_f2_onoff", 1.0f } }, 1 },
    { "dual, parallel, F2", { { "filt_mode", 3.0f }, { "dual_route", 1.0f }, { "dual_f1_onoff", 0.0f }, { "dual_f2_onoff", 1.0f } }, 1 },
};
} // namespace

class FilterModeLatency : public EachFormat {};

TEST_P (FilterModeLatency, DryPathIsDelayedByExactlyTheReportedLatency)
{
    int unitLatency = -1;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FilterHost host (44100.0, 512, GetParam());
        ASSERT_TRUE (host.loaded());

        for (auto& [id, value] : c.settings)
            host.set (id, value);

        host.set ("filt_dw", 0.0f);
        host.settle();
        const auto latency = host.latency();

        // The state-variable filter has one oversampler; every other case is counted in its latency.
        if (unitLatency < 0)
        {
            unitLatency = latency;
            ASSERT_GT (unitLatency, 0);
        }

        EXPECT_EQ (latency, c.latencyUnits * unitLatency);
        EXPECT_EQ (unitLatency, oversamplerWholeLatency());

        const auto input = qvhost::makeSignal ("noise", 44100.0, 8192);
        const auto output = host.render (input);
        const auto expected = alignedDry (input, c.latencyUnits, latency - c.latencyUnits * unitLatency);
        const auto gain = ampStageGain();

        // From the point where what the quiet settling signal left in the dry path has died away.
        for (int ch = 0; ch < 2; ++ch)
        {
            for (int i = 512; i < input.getNumSamples(); ++i)
                ASSERT_NEAR (output.getSample (ch, i), expected.getSample (ch, i) * gain, 1.0e-5) << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, FilterModeLatency, ::testing::Values (Format::vst3, Format::vst2), formatName);
