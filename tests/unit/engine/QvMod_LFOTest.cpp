#include "ModBankDriver.h"
#include "ModTestSignals.h"

#include <gtest/gtest.h>

namespace
{
// Slot 1 plays an LFO with wave "Up", so its output is its phase.
qvtest::ModBankDriver& rampLfo (qvtest::ModBankDriver& d, double sampleRate, int maxBlock)
{
    d.set ("m1_typ", 0.0f);
    d.set ("m1_lfo_wave", 2.0f);
    d.prepare (sampleRate, maxBlock);
    return d;
}

float frac (double x)
{
    return (float) (x - std::floor (x));
}
} // namespace

TEST (QvMod_LFO, FreeRatesGiveTheirPeriod)
{
    for (const auto sampleRate : { 44100.0, 96000.0 })
    {
        for (const auto rate : { 1.0f, 0.75f, 0.5f })
        {
            qvtest::ModBankDriver d;
            rampLfo (d, sampleRate, 441);
            d.set ("m1_lfo_rate", rate);
            const auto period = sampleRate / (0.01 * std::pow (2000.0, (double) rate));
            d.render ((int) (period * 3.5), 441);

            const auto wraps = qvtest::wrapIndices (d.output[0]);
            ASSERT_GE (wraps.size(), 3u);

            for (size_t i = 1; i < wraps.size(); ++i)
                EXPECT_NEAR ((double) (wraps[i] - wraps[i - 1]), period, period * 1.0e-3 + 1.0) << sampleRate << " " << rate;
        }
    }
}

TEST (QvMod_LFO, SyncedLfoFollowsTheHostPosition)
{
    // 120 bpm, "1/4" (row 14): one cycle per beat, so the output is the fraction of the beat.
    qvtest::ModBankDriver d;
    rampLfo (d, 44100.0, 1024);
    d.set ("m1_lfo_sync", 1.0f);
    d.set ("m1_lfo_rate", 0.55f);

    for (const auto startPpq : { 10.25, 3.6, 0.0, 17.9 })
    {
        d.clearOutput();
        d.play (startPpq);
        d.render (44100, 1001);

        // Each block starts where the host stands; within it the phase advances by 2 / 44100 per sample.
        EXPECT_NEAR (d.output[0][0], frac (startPpq), 1.0e-4f) << startPpq;

        for (size_t i = 0; i < d.output[0].size(); i += 97)
        {
            const auto expected = frac (startPpq + (double) i * 2.0 / 44100.0);

            if (expected > 0.001f && expected < 0.999f)
            {
                ASSERT_NEAR (d.output[0][i], expected, 2.0e-4f) << startPpq << " sample " << i;
            }
        }

        d.stop();
        d.render (2000, 1001);
    }
}

TEST (QvMod_LFO, SyncedLfoRunsFreeAtTheSyncedRateWhileStopped)
{
    qvtest::ModBankDriver d;
    rampLfo (d, 48000.0, 512);
    d.set ("m1_lfo_sync", 1.0f);
    d.set ("m1_lfo_rate", 0.55f);
    d.head.bpm = 90.0;
    d.render (48000 * 3, 512);

    // 90 bpm, one cycle per beat: 32000 samples.
    const auto wraps = qvtest::wrapIndices (d.output[0]);
    ASSERT_GE (wraps.size(), 3u);
    EXPECT_NEAR ((double) (wraps[2] - wraps[1]), 32000.0, 2.0);
}

TEST (QvMod_LFO, PhaseOffsetShiftsTheTableWave)
{
    // "RectDown" with offset 0.5 starts each synced cycle at level 0.
    qvtest::ModBankDriver d;
    d.set ("m1_lfo_wave", 6.0f);
    d.set ("m1_lfo_ph", 0.5f);
    d.set ("m1_lfo_sync", 1.0f);
    d.set ("m1_lfo_rate", 0.55f);
    d.prepare (48000.0, 480);
    d.play (4.0);
    d.render (24000, 480);

    EXPECT_EQ (d.output[0][200], 0.0f);
    EXPECT_EQ (d.output[0][11000], 0.0f);
    EXPECT_EQ (d.output[0][13000], 1.0f);
    EXPECT_EQ (d.output[0][23000], 1.0f);
}

TEST (QvMod_LFO, SampleAndHoldChangesLevelOnTheBeat)
{
    // One new level per beat (24000 samples at 48 kHz, 120 bpm), placed where the phase wraps.
    qvtest::ModBankDriver d;
    d.set ("m1_lfo_wave", 7.0f);
    d.set ("m1_lfo_sync", 1.0f);
    d.set ("m1_lfo_rate", 0.55f);
    d.prepare (48000.0, 500);
    d.play (0.0);
    d.render (24000 * 6 + 100, 500);

    std::vector<size_t> changes;
    const auto& out = d.output[0];

    for (size_t i = 1; i < out.size(); ++i)
        if (out[i] != out[i - 1])
            changes.push_back (i);

    ASSERT_GE (changes.size(), 5u);

    for (const auto at : changes)
    {
        const auto beats = (double) at / 24000.0;
        EXPECT_NEAR (beats, std::round (beats), 2.0 / 24000.0) << "change at " << at;
    }

    for (const auto v : out)
    {
        ASSERT_GE (v, 0.0f);
        ASSERT_LT (v, 1.0f);
    }
}
