/*
 * Checks the step LFO in slot 1 at speed "1/16" against the host position. Most tests give every
 * step the constant wave 12 at 0.05 x (step + 1), so each output sample can be read back as the
 * step that plays. The tests cover which steps the start and size settings play and how per-step
 * rates set wave cycles per step. They also cover a switched-off step, full swing, and the step
 * shown while the transport is stopped.
 */
#include "ModBankDriver.h"
#include "ModTestSignals.h"

#include <gtest/gtest.h>

namespace
{
// Slot 1 plays a step LFO at "1/16" (6000 samples per step at 48 kHz, 120 bpm).
qvtest::ModBankDriver& stepLfo (qvtest::ModBankDriver& d)
{
    d.set ("m1_typ", 1.0f);
    d.set ("m1_slfo_spd", 3.0f);
    return d;
}

// Sets the sixteen parameters named prefix + family + 1..16, passing the step index from 0 to
// valueOfStep.
void setSteps (qvtest::ModBankDriver& d, const char* family, std::function<float (int)> valueOfStep)
{
    for (int s = 1; s <= 16; ++s)
        d.set ("m1_slfo_" + juce::String (family) + juce::String (s), valueOfStep (s - 1));
}
} // namespace

TEST (QvMod_StepLFO, PlaysItsWindowOfSteps)
{
    struct Window { int start; int size; std::vector<int> steps; };
    // A size is one less than the number of steps played: size 3 from 14 plays four steps and
    // wraps past 15 to 0, and size 0 plays only the start step.
    const Window windows[] = {
        { 14, 3, { 14, 15, 0, 1 } },
        { 0, 2, { 0, 1, 2 } },
        { 5, 0, { 5 } },
        { 0, 15, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 } },
    };

    for (const auto& window : windows)
    {
        // 375 divides the 6000-sample step, so blocks end on step edges; 1001 does not.
        for (const auto blockSize : { 375, 1001 })
        {
            qvtest::ModBankDriver d;
            stepLfo (d);
            setSteps (d, "w", [] (int) { return 12.0f; });
            setSteps (d, "vl", [] (int s) { return 0.05f * (float) (s + 1); });
            d.set ("m1_slfo_start", (float) window.start);
            d.set ("m1_slfo_size", (float) window.size);
            d.prepare (48000.0, 1024);
            d.play (0.0);
            // 96000 samples are one bar at 48 kHz and 120 bpm, so three bars give the 48
            // sixteenths checked below.
            d.render (96000 * 3, blockSize);

            for (int t = 0; t < 48; ++t)
            {
                // Reads the middle of sixteenth t: level 0.75 rounds to 15, minus 1 gives step 14.
                const auto step = (int) std::lround (d.output[0][(size_t) t * 6000 + 3000] / 0.05f) - 1;
                ASSERT_EQ (step, window.steps[(size_t) t % window.steps.size()])
                    << "start " << window.start << " size " << window.size << " block " << blockSize << " sixteenth " << t;
            }
        }
    }
}

TEST (QvMod_StepLFO, StepRatesSetTheWaveCyclesPerStep)
{
    // "Up" at value 1 shows each wave cycle as one ramp. Mode 0: "Slave" plays one cycle per step and
    // "1/64" four at "1/16"; mode 1: a multiplier of 20 plays twenty.
    struct Case { float mode; const char* family; float rate; int cycles; };
    // Each case sets one step-rate family for all steps, in the mode it belongs to, and gives the
    // number of wave cycles expected in one step.
    const Case cases[] = {
        { 0.0f, "m1_r", 0.0f, 1 },
        { 0.0f, "m1_r", 1.0f, 4 },
        { 0.0f, "m1_r", 7.0f, 1 },
        { 1.0f, "m2_r", 0.5f, 1 },
        { 1.0f, "m2_r", 1.0f, 20 },
    };

    for (const auto& c : cases)
    {
        for (const auto sampleRate : { 44100.0, 96000.0 })
        {
            qvtest::ModBankDriver d;
            stepLfo (d);
            d.head.bpm = 100.0;
            setSteps (d, "w", [] (int) { return 4.0f; });
            setSteps (d, "vl", [] (int) { return 1.0f; });
            setSteps (d, c.family, [&] (int) { return c.rate; });
            d.set ("m1_slfo_stepratemode", c.mode);
            d.prepare (sampleRate, 512);
            d.play (0.0);

            // At 100 bpm one sixteenth is 6615 samples at 44.1 kHz and 14400 at 96 kHz.
            const auto samplesPerStep = sampleRate * 60.0 / 100.0 / 4.0;
            d.render ((int) (samplesPerStep * 4), 512);

            // Count the ramps inside the third step (its own start restarts the wave as well).
            const auto from = (size_t) (samplesPerStep * 2.0) + 2;
            // Two samples are trimmed at each end so that the restart at a step edge is not
            // counted.
            const auto to = (size_t) (samplesPerStep * 3.0) - 2;
            const auto& out = d.output[0];
            int wraps = 0;

            for (size_t i = from + 1; i < to; ++i)
                if (out[i] < out[i - 1] - 0.5f)
                    ++wraps;

            // n cycles inside one step show n - 1 wraps between them, hence the + 1.
            EXPECT_EQ (wraps + 1, c.cycles) << c.family << " " << c.rate << " at " << sampleRate;
        }
    }
}

TEST (QvMod_StepLFO, SwitchedOffStepIsSilentAndTheNextStartsAtPhaseZero)
{
    qvtest::ModBankDriver d;
    stepLfo (d);
    setSteps (d, "w", [] (int) { return 4.0f; });
    setSteps (d, "vl", [] (int) { return 1.0f; });
    // The second step, samples 6000 to 12000, is switched off.
    d.set ("m1_slfo_on2", 0.0f);
    d.prepare (48000.0, 480);
    d.play (0.0);
    d.render (6000 * 3, 480);

    const auto& out = d.output[0];
    EXPECT_EQ (*std::max_element (out.begin() + 6000, out.begin() + 12000), 0.0f);
    // The third step restarts "Up" at phase 0, so it is near 0 just after sample 12000 and near
    // 0.5 halfway through.
    EXPECT_LT (out[12001], 0.01f);
    EXPECT_NEAR (out[15000], 0.5f, 0.01f);
}

TEST (QvMod_StepLFO, FullSwingGivesTheFirstStepOfEachPairNinetyPercent)
{
    qvtest::ModBankDriver d;
    stepLfo (d);
    setSteps (d, "w", [] (int) { return 12.0f; });
    setSteps (d, "vl", [] (int s) { return 0.05f * (float) (s + 1); });
    // At full swing the first step of each 12000-sample pair takes about 90%, 10800 samples, and
    // the second 10%, 1200.
    d.set ("m1_slfo_swg", 1.0f);
    d.prepare (48000.0, 512);
    d.play (0.0);
    d.render (96000, 512);

    // Lengths of the runs of one step, from the first change on.
    std::vector<double> runs;
    const auto& out = d.output[0];
    size_t runStart = 0;

    for (size_t i = 1; i < out.size(); ++i)
    {
        if (out[i] != out[i - 1])
        {
            runs.push_back ((double) (i - runStart));
            runStart = i;
        }
    }

    // Fourteen runs give the seven pairs checked below.
    ASSERT_GE (runs.size(), 14u);

    // A pair lasts 12000 samples; the warp's corners are rounded over one table interval.
    for (size_t r = 0; r + 1 < 14; r += 2)
    {
        EXPECT_NEAR (runs[r], 10800.0, 800.0) << r;
        EXPECT_NEAR (runs[r + 1], 1200.0, 800.0) << r;
        EXPECT_NEAR (runs[r] + runs[r + 1], 12000.0, 800.0) << r;
    }
}

TEST (QvMod_StepLFO, ShowsTheStartStepWhileStopped)
{
    qvtest::ModBankDriver d;
    stepLfo (d);
    d.set ("m1_slfo_start", 9.0f);
    d.prepare (48000.0, 512);
    // The running value may update only after render returns, so the check polls with pumpUntil
    // until it reads the start step, 9.
    auto running = d.bank.getModUnitValue (0, 1);
    d.render (512, 512);
    EXPECT_TRUE (qvtest::pumpUntil ([&] { return (int) running.getValue() == 9; }));
}
