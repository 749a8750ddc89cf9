// Random automation of every parameter of each filter mode through the built plug-in,
// at host rates from 22.05 to 192 kHz and random block sizes: afterwards, set to a fixed setting, the
// mode answers exactly like a freshly loaded plug-in, so no state was left broken (a non-finite state
// would leave the plug-in silent, its output guard turning every sample into 0).
#include "support/ResponseMeasurement.h"

using namespace qvtest;

namespace
{
struct Mode
{
    const char* prefix;
    float filtMode;
    std::vector<std::pair<const char*, float>> fixedSetting;
};

const Mode modes[] = {
    { "svf_", 0.0f, { { "svf_cf", 0.5f }, { "svf_reso", 0.5f }, { "svf_mode", 0.3f }, { "svf_offset", 0.7f } } },
    { "reso_", 1.0f, { { "reso_mode", 1.0f }, { "reso_bp1", 0.4f }, { "reso_bp2", 0.6f }, { "reso_reso", 0.5f },
                       { "reso_sprd", 0.5f }, { "reso_drive_onoff", 1.0f }, { "reso_drive_drive", 0.2f } } },
    { "xover_", 2.0f, { { "xover_xfreq_lowmid", 0.3f }, { "xover_xfreq_midhigh", 0.7f }, { "xover_mid_drive", 0.4f },
                        { "xover_high_width", 0.2f }, { "xover_low_mute", 1.0f }, { "xover_mid_pan", 0.3f } } },
    { "vowel_", 4.0f, { { "vowel_v2_onoff", 1.0f }, { "vowel_v1_vowel", 3.0f }, { "vowel_v2_vowel", 6.0f },
                        { "vowel_v2_char", 2.0f }, { "vowel_v1_reso", 0.7f }, { "vowel_v2_pan", 0.3f } } },
    { "dual_", 3.0f, { { "dual_f2_onoff", 1.0f }, { "dual_f1_slope", 1.0f }, { "dual_f1_cf", 0.6f }, { "dual_f1_reso", 0.5f },
                       { "dual_f2_type", 1.0f }, { "dual_f2_cf", 0.3f }, { "dual_f2_pan", 0.3f } } },
};

std::vector<int> parametersOf (const QvParamTable& table, const char* prefix)
{
    std::vector<int> indices;

    for (int i = 0; i < QvParamTable::numParams; ++i)
        if (table.paramIds[i].startsWith (prefix))
            indices.push_back (i);

    return indices;
}

// The crossover interlock answers a switch change on the plug-in's own message thread, at its next poll;
// these pauses let it answer each stage before the next, so both hosts end with the same switches.
void letTheInterlockAnswer (FilterHost& host)
{
    host.get().pumpMessages (100);
    qvtest::deliverPendingMessages();
}

void applyFixedSetting (FilterHost& host, const Mode& mode)
{
    for (auto i : parametersOf (host.table, mode.prefix))
        host.get().setParameter (i, host.table.getDefault (i) / host.table.getRangeEnd (i));

    letTheInterlockAnswer (host);

    // "filt_mode" is not sent again: it would reset the mode and hide a broken state.

    for (auto& [id, value] : mode.fixedSetting)
        host.set (id, value);

    letTheInterlockAnswer (host);
}
} // namespace

TEST (FilterModeAutomation, RandomAutomationLeavesEveryModeIntact)
{
    juce::Random random (20240611);

    for (const auto rate : { 22050.0, 32000.0, 44100.0, 96000.0, 192000.0 })
    {
        for (const auto& mode : modes)
        {
            SCOPED_TRACE (juce::String (mode.prefix) + " at " + juce::String (rate));
            constexpr int maxBlock = 1024;
            FilterHost automated (rate, maxBlock), fresh (rate, maxBlock);
            ASSERT_TRUE (automated.loaded() && fresh.loaded());
            automated.set ("filt_mode", mode.filtMode);
            fresh.set ("filt_mode", mode.filtMode);

            const auto parameters = parametersOf (automated.table, mode.prefix);
            const auto length = (int) (0.6 * rate);
            juce::AudioBuffer<float> in (2, maxBlock), out (2, maxBlock);

            for (int done = 0; done < length;)
            {
                const auto n = juce::jmin (length - done, 1 + random.nextInt (maxBlock));

                // A third of the values at each end of the range, where filters are most fragile.
                for (int k = 0; k < 4; ++k)
                {
                    const auto end = random.nextInt (3);
                    automated.get().setParameter (parameters[(size_t) random.nextInt ((int) parameters.size())],
                                                  end == 0 ? 0.0f : end == 1 ? 1.0f : random.nextFloat());
                }

                // Loud noise, sometimes far beyond full scale.
                const auto level = random.nextInt (8) == 0 ? 8.0f : 0.5f;

                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < n; ++i)
                        in.setSample (ch, i, level * (random.nextFloat() * 2.0f - 1.0f));

                automated.get().process (in.getArrayOfReadPointers(), out.getArrayOfWritePointers(), n, nullptr);
                done += n;
            }

            // The interlock's rows for the automation run first, then those of the fixed setting.
            letTheInterlockAnswer (automated);

            for (auto* host : { &automated, &fresh })
            {
                applyFixedSetting (*host, mode);
                host->settle (1.5);
            }

            expectSameResponse (automated, fresh, gridBelowNyquist ({ 100.0, 400.0, 1000.0, 3000.0, 8000.0 }, rate));
        }
    }
}
