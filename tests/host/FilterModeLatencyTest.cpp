// The latency every filter mode reports is the delay the plug-in really applies: with dry/wet at 0 the
// output is the input times the chain's gain through the dry path, which carries each oversampler
// pass's own phase and delays the rest by whole samples (support/DryPath.h).
#include "support/DryPath.h"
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
    { "resonator", { { "filt_mode", 1.0f }, { "reso_drive_onoff", 1.0f }, { "reso_lfo_dep", 1.0f } }, 1 },
    { "crossover", { { "filt_mode", 2.0f }, { "xover_mid_drive", 1.0f }, { "xover_low_width", 0.0f } }, 0 },
    { "vowel", { { "filt_mode", 4.0f }, { "vowel_v2_onoff", 1.0f }, { "vowel_v1_lev", 1.0f } }, 0 },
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
        // From the point where what the quiet settling signal left in the dry path has died away.
        expectDryPath (output, input, latency, c.latencyUnits, (float) ampStageGain(), 512);
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, FilterModeLatency, ::testing::Values (Format::vst3, Format::vst2), formatName);
