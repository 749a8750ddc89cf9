// Random automation of every parameter of each filter mode, with changing modulation,
// loud input and random block sizes, at host rates from 22.05 to 192 kHz: every output sample stays
// finite, and once set to a fixed setting the mode sounds like one that was never automated.
#include "FilterModeRig.h"
#include "filters/QvTarvex_FilterModeEngine_Dual.h"
#include "filters/QvTarvex_FilterModeEngine_Reso.h"
#include "filters/QvTarvex_FilterModeEngine_SVF.h"
#include "filters/QvTarvex_FilterModeEngine_Vowel.h"
#include "filters/QvTarvex_FilterModeEngine_Xover.h"

using namespace qvtest;

namespace
{
// One filter mode under test: prefix picks its parameter ids from the table, make builds a new
// engine, and fixedSetting holds raw values that differ from the defaults.
struct Mode
{
    const char* prefix;
    std::function<std::unique_ptr<QvTarvex_FilterMode_Base>()> make;
    std::vector<std::pair<const char*, float>> fixedSetting;
};

const Mode modes[] = {
    { "svf_", [] { return std::make_unique<QvTarvex_FilterModeEngine_SVF>(); },
      { { "svf_cf", 0.5f }, { "svf_reso", 0.5f }, { "svf_mode", 0.3f }, { "svf_offset", 0.7f }, { "svf_ftype", 1.0f } } },
    { "dual_", [] { return std::make_unique<QvTarvex_FilterModeEngine_Dual>(); },
      { { "dual_f2_onoff", 1.0f }, { "dual_f1_slope", 1.0f }, { "dual_f1_cf", 0.6f }, { "dual_f1_reso", 0.5f },
        { "dual_f2_type", 1.0f }, { "dual_f2_cf", 0.3f }, { "dual_f2_pan", 0.3f } } },
    { "reso_", [] { return std::make_unique<QvTarvex_FilterModeEngine_Reso>(); },
      { { "reso_mode", 2.0f }, { "reso_bp1", 0.4f }, { "reso_bp3", 0.6f }, { "reso_reso", 0.5f }, { "reso_sprd", 0.5f },
        { "reso_drive_onoff", 1.0f }, { "reso_drive_drive", 0.2f } } },
    { "xover_", [] { return std::make_unique<QvTarvex_FilterModeEngine_Xover>(); },
      { { "xover_xfreq_lowmid", 0.3f }, { "xover_xfreq_midhigh", 0.7f }, { "xover_mid_drive", 0.4f },
        { "xover_high_width", 0.2f }, { "xover_low_mute", 1.0f }, { "xover_mid_pan", 0.3f } } },
    { "vowel_", [] { return std::make_unique<QvTarvex_FilterModeEngine_Vowel>(); },
      { { "vowel_v2_onoff", 1.0f }, { "vowel_v1_vowel", 3.0f }, { "vowel_v2_vowel", 6.0f }, { "vowel_v2_char", 2.0f },
        { "vowel_v1_reso", 0.7f }, { "vowel_v2_pan", 0.3f } } },
};

// First puts every one of the mode's parameters back to its default, so nothing set by automation
// survives. Then the fixed values go on top, so they win over the defaults.
void applyFixedSetting (FilterModeRig& rig, const Mode& mode, const QvParamTable& table)
{
    for (int i = 0; i < QvParamTable::numParams; ++i)
        if (table.paramIds[i].startsWith (mode.prefix))
            rig.set (table.paramIds[i], table.getDefault (i));

    for (auto& [id, value] : mode.fixedSetting)
        rig.set (id, value);

    // Automation may have left this flag on. Both rigs get it off here, so they end in the same
    // state.
    rig.mode->setModDepExp (false);
}

// The RMS level from start to the end of the buffer.
double rms (const juce::AudioBuffer<float>& b, int channel, int start)
{
    return b.getRMSLevel (channel, start, b.getNumSamples() - start);
}
} // namespace

TEST (FilterModeAutomation, EveryOutputSampleStaysFiniteAndTheModeRecovers)
{
    const QvParamTable table;
    // A fixed seed makes every run draw the same automation, so a failure repeats.
    juce::Random random (97);

    for (const auto rate : { 22050.0, 32000.0, 44100.0, 96000.0, 192000.0 })
    {
        for (const auto& mode : modes)
        {
            SCOPED_TRACE (juce::String (mode.prefix) + " at " + juce::String (rate));
            constexpr int maxBlock = 1024;
            // Both rigs use the same mode and rate. Only automated is driven at random; fresh only
            // ever sees the fixed setting, so it serves as the reference.
            FilterModeRig automated (mode.make(), mode.prefix, rate, maxBlock), fresh (mode.make(), mode.prefix, rate, maxBlock);

            std::vector<int> parameters;

            for (int i = 0; i < QvParamTable::numParams; ++i)
                if (table.paramIds[i].startsWith (mode.prefix))
                    parameters.push_back (i);

            // One second of host-rate audio per rate and mode, for example 22050 samples at 22.05
            // kHz.
            const auto length = (int) (1.0 * rate);
            juce::AudioBuffer<float> audio (2, maxBlock);
            int nonFinite = 0;

            for (int done = 0; done < length;)
            {
                // Block lengths run from 1 to maxBlock, and the last block is cut to what is left.
                // At 22.05 kHz with 21800 done and a draw of 600, n is 250.
                const auto n = juce::jmin (length - done, 1 + random.nextInt (maxBlock));

                // A third of the values at each end of the range, where filters are most fragile.
                for (int k = 0; k < 8; ++k)
                {
                    // Eight changes per block, each to a parameter drawn at random, so one
                    // parameter may change twice in a block.
                    const auto i = parameters[(size_t) random.nextInt ((int) parameters.size())];
                    const auto end = table.getRangeEnd (i);
                    const auto pick = random.nextInt (3);
                    // For a range end of 6: pick 0 gives 0, pick 1 gives 6, pick 2 a uniform value
                    // such as 2.4. A stepped parameter rounds that to 2.
                    const auto value = pick == 0 ? 0.0f : pick == 1 ? end : random.nextFloat() * end;
                    automated.set (table.paramIds[i], table.isStepped (i) ? std::round (value) : value);
                }

                // About one block in 16 flips the exponent flag to a random state.
                if (random.nextInt (16) == 0)
                    automated.mode->setModDepExp (random.nextBool());

                // About one block in eight is at ±8, some 18 dB above the usual ±0.5.
                const auto level = random.nextInt (8) == 0 ? 8.0f : 0.5f;

                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < n; ++i)
                        audio.setSample (ch, i, level * (2.0f * random.nextFloat() - 1.0f));

                // Modulation that jumps between its ends, holds, or is noise.
                const auto shape = random.nextInt (3);
                // Shape 1 reads the absolute position: 0 for samples 0 to 299, 1 for 300 to 599,
                // and so on, so its jumps cross block edges.
                automated.runBlock (audio, 0, n, [&random, shape] (juce::int64 position, int)
                {
                    return shape == 0 ? random.nextFloat() : shape == 1 ? (float) ((position / 300) % 2) : 0.5f;
                });

                // Counts the non-finite samples instead of stopping at the first, so one check
                // covers the whole second.
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < n; ++i)
                        nonFinite += std::isfinite (audio.getSample (ch, i)) ? 0 : 1;

                done += n;
            }

            EXPECT_EQ (nonFinite, 0);

            // The same 1.5 s of noise (level 0.2, seed 5) goes to both rigs, so any difference
            // comes from the state left by automation.
            const auto settled = noiseSignal ((int) (1.5 * rate), 0.2f, 5);
            auto a = settled, b = settled;

            applyFixedSetting (automated, mode, table);
            applyFixedSetting (fresh, mode, table);
            // Both rigs run in blocks of 512 so their processing lines up sample for sample.
            automated.run (a, 512);
            fresh.run (b, 512);

            // The cutoff glides stop within a few float steps of their target, on the side they came
            // from, which moves a steep skirt by a fraction of a percent.
            const auto tail = (int) (1.25 * rate);

            for (int ch = 0; ch < 2; ++ch)
            {
                // The reference must be audible, or the ratio below would mean nothing.
                EXPECT_GT (rms (b, ch, tail), 0.01);
                // Over the last quarter second, the automated rig's RMS must be within 1% of the
                // fresh one's. At 44.1 kHz that is samples 55125 to 66149.
                EXPECT_NEAR (rms (a, ch, tail) / rms (b, ch, tail), 1.0, 0.01);
            }
        }
    }
}
