#include "ModBankDriver.h"

#include <gtest/gtest.h>

namespace
{
// Slot 1 plays a step sequencer at "1/16" whose steps are constant ("Bias") at 0.05 x (step + 1),
// so every output sample names the step that plays.
void stepPattern (qvtest::ModBankDriver& d, const juce::String& unit)
{
    const auto prefix = "m1_" + unit + "_";

    for (int s = 1; s <= 16; ++s)
    {
        d.set (prefix + "w" + juce::String (s), 12.0f);
        d.set (prefix + "vl" + juce::String (s), 0.05f * (float) s);
    }

    d.set (prefix + "spd", 3.0f);
}

int stepAt (const std::vector<float>& out, size_t i)
{
    return (int) std::lround (out[i] / 0.05f) - 1;
}

// The step played in the middle of each of count sixteenths from the first sample.
std::vector<int> stepsPerSixteenth (const qvtest::ModBankDriver& d, int count)
{
    const auto samplesPerSixteenth = d.sampleRate * 60.0 / d.head.bpm / 4.0;
    std::vector<int> steps;

    for (int t = 0; t < count; ++t)
        steps.push_back (stepAt (d.output[0], (size_t) (((double) t + 0.5) * samplesPerSixteenth)));

    return steps;
}

struct Direction
{
    int id;
    std::vector<int> order; // one period, relative to the start step
};
} // namespace

TEST (QvMod_StepSEQ, PlaysEachDirectionInOrderOverSeveralBars)
{
    // Five steps from step 2: a pattern that does not divide the 16-step cycle, so every bar line must
    // carry the count on. Block sizes include ones whose blocks end exactly on the bar lines
    // (441 at 44.1 kHz and 375 at 48 kHz, 120 bpm).
    const Direction directions[] = {
        { 0, { 0, 1, 2, 3, 4 } },
        { 1, { 4, 3, 2, 1, 0 } },
        { 2, { 0, 1, 2, 3, 4, 3, 2, 1 } },
        { 3, { 0, 1, 2, 3, 4, 4, 3, 2, 1, 0 } },
    };

    struct Setup { double sampleRate; int blockSize; double bpm; };
    const Setup setups[] = { { 44100.0, 441, 120.0 }, { 44100.0, 127, 120.0 }, { 48000.0, 375, 120.0 },
                             { 48000.0, 1001, 120.0 }, { 48000.0, 333, 97.0 } };

    for (const auto& setup : setups)
    {
        for (const auto& direction : directions)
        {
            qvtest::ModBankDriver d;
            stepPattern (d, "sseq");
            d.set ("m1_typ", 2.0f);
            d.set ("m1_sseq_dir", (float) direction.id);
            d.set ("m1_sseq_start", 2.0f);
            d.set ("m1_sseq_size", 4.0f);
            d.head.bpm = setup.bpm;
            d.prepare (setup.sampleRate, 1024);
            d.play (0.0);

            const auto bars = 5;
            d.render ((int) (setup.sampleRate * 60.0 / setup.bpm * 4.0 * bars), setup.blockSize);

            const auto played = stepsPerSixteenth (d, 16 * bars);

            for (size_t t = 0; t < played.size(); ++t)
                ASSERT_EQ (played[t], 2 + direction.order[t % direction.order.size()])
                    << "direction " << direction.id << " at " << setup.sampleRate << " Hz, block " << setup.blockSize
                    << ", sixteenth " << t;
        }
    }
}

TEST (QvMod_StepSEQ, PlaysAllSixteenStepsInEveryDirection)
{
    // The full pattern (size 15: sixteen steps) from step 5, so that it wraps past step 15 to step 0;
    // three bars carry it over the bar lines and round the ping-pongs' turns (30 and 32 sixteenths).
    const auto relative = [] (int direction, int t)
    {
        switch (direction)
        {
            case 0:  return t % 16;
            case 1:  return 15 - t % 16;
            case 2:  { const auto o = t % 30; return o < 16 ? o : 30 - o; }
            default: { const auto o = t % 32; return o < 16 ? o : 31 - o; }
        }
    };

    for (int direction = 0; direction < 4; ++direction)
    {
        qvtest::ModBankDriver d;
        stepPattern (d, "sseq");
        d.set ("m1_typ", 2.0f);
        d.set ("m1_sseq_dir", (float) direction);
        d.set ("m1_sseq_start", 5.0f);
        d.set ("m1_sseq_size", 15.0f);
        d.prepare (48000.0, 1024);
        d.play (0.0);
        d.render (48000 * 6, 500);

        const auto played = stepsPerSixteenth (d, 48);

        for (int t = 0; t < 48; ++t)
            ASSERT_EQ (played[(size_t) t], (5 + relative (direction, t)) % 16) << "direction " << direction << ", sixteenth " << t;
    }
}

TEST (QvMod_StepSEQ, StepsChangeOnTheSixteenthGrid)
{
    // Forward over all 16 steps: the step changes exactly every 6000 samples (48 kHz, 120 bpm).
    qvtest::ModBankDriver d;
    stepPattern (d, "sseq");
    d.set ("m1_typ", 2.0f);
    d.prepare (48000.0, 512);
    d.play (0.0);
    d.render (96000 * 2, 509);

    const auto& out = d.output[0];

    for (size_t i = 1; i < out.size(); ++i)
    {
        if (out[i] != out[i - 1])
        {
            ASSERT_LE (std::abs ((double) i - 6000.0 * std::round ((double) i / 6000.0)), 1.0) << i;
        }
    }
}

TEST (QvMod_StepSEQ, StartsFromTheHostPositionAfterARestart)
{
    qvtest::ModBankDriver d;
    stepPattern (d, "sseq");
    d.set ("m1_typ", 2.0f);
    d.set ("m1_sseq_size", 4.0f);
    d.prepare (48000.0, 480);
    d.play (0.0);
    d.render (48000, 480);
    d.stop();
    d.render (4800, 480);

    // Restarting at beat 3 of bar 2 (ppq 6): the sixteenth within the cycle is 8, the cycle count 0.
    d.clearOutput();
    d.play (6.0);
    d.render (6000 * 6, 480);
    EXPECT_EQ (stepsPerSixteenth (d, 6), (std::vector<int> { 3, 4, 0, 1, 2, 3 }));
}

TEST (QvMod_StepSEQ, RandomDirectionsStayWithinThePattern)
{
    for (const auto direction : { 4, 5 })
    {
        qvtest::ModBankDriver d;
        stepPattern (d, "sseq");
        d.set ("m1_typ", 2.0f);
        d.set ("m1_sseq_dir", (float) direction);
        d.set ("m1_sseq_start", 4.0f);
        d.set ("m1_sseq_size", 3.0f);
        d.prepare (48000.0, 500);
        d.play (0.0);
        d.render (6000 * 64, 500);

        const auto played = stepsPerSixteenth (d, 64);
        std::array<int, 16> seen {};

        for (size_t t = 0; t < played.size(); ++t)
        {
            ASSERT_TRUE (played[t] >= 4 && played[t] <= 7) << played[t];
            ++seen[(size_t) played[t]];

            if (direction == 5 && t > 0)
            {
                EXPECT_EQ (std::abs (played[t] - played[t - 1]), 1);
            }
        }

        for (int s = 4; s <= 7; ++s)
            EXPECT_GT (seen[(size_t) s], 0) << "direction " << direction << " never played " << s;
    }
}

TEST (QvMod_StepSEQ, SizeZeroPlaysTheStartStepInEveryDirection)
{
    for (int direction = 0; direction <= 5; ++direction)
    {
        qvtest::ModBankDriver d;
        stepPattern (d, "sseq");
        d.set ("m1_typ", 2.0f);
        d.set ("m1_sseq_dir", (float) direction);
        d.set ("m1_sseq_start", 11.0f);
        d.set ("m1_sseq_size", 0.0f);
        d.prepare (44100.0, 512);
        d.play (0.3);
        d.render (44100 * 2, 512);

        for (const auto step : stepsPerSixteenth (d, 15))
            EXPECT_EQ (step, 11) << "direction " << direction;
    }
}

TEST (QvMod_StepSEQ, WaveRestartsAtEveryStepAndOffStepsAreSilent)
{
    // "Up" at value 1 on every step: the output ramps from 0 to 1 over each sixteenth; step 2 is off.
    qvtest::ModBankDriver d;
    stepPattern (d, "sseq");
    d.set ("m1_typ", 2.0f);
    d.set ("m1_sseq_size", 3.0f);

    for (int s = 1; s <= 4; ++s)
    {
        d.set ("m1_sseq_w" + juce::String (s), 4.0f);
        d.set ("m1_sseq_vl" + juce::String (s), 1.0f);
    }

    d.set ("m1_sseq_on2", 0.0f);
    d.prepare (48000.0, 600);
    d.play (0.0);
    d.render (6000 * 8, 600);

    const auto& out = d.output[0];

    for (int t = 0; t < 8; ++t)
    {
        const auto begin = (size_t) t * 6000;

        if (t % 4 == 1)
        {
            EXPECT_EQ (*std::max_element (out.begin() + (long) begin, out.begin() + (long) begin + 5998), 0.0f) << t;
            continue;
        }

        EXPECT_NEAR (out[begin + 1500], 0.25f, 0.01f) << t;
        EXPECT_NEAR (out[begin + 4500], 0.75f, 0.01f) << t;
    }
}

TEST (QvMod_StepSEQ, HoldsItsLastValueWhileStopped)
{
    qvtest::ModBankDriver d;
    stepPattern (d, "sseq");
    d.set ("m1_typ", 0.0f);
    d.set ("m1_lfo_rate", 1.0f);
    d.prepare (48000.0, 256);

    // An LFO filled the channel; switching to the sequencer while stopped must not leave that block
    // repeating: the channel is constant (0, nothing played yet).
    d.render (2560, 256);
    d.set ("m1_typ", 2.0f);
    d.clearOutput();
    d.render (2560, 256);

    for (const auto v : d.output[0])
        ASSERT_EQ (v, 0.0f);

    // After playing, stopping holds the last value that played.
    d.play (0.0);
    d.render (7000, 256);
    const auto last = d.output[0].back();
    EXPECT_EQ (last, 0.1f);
    d.stop();
    d.clearOutput();
    d.render (2560, 256);

    for (const auto v : d.output[0])
        ASSERT_EQ (v, last);
}

TEST (QvMod_StepSEQ, LateInTheSongEveryStepIsEnteredOnce)
{
    // The host position reaches the units as a float, which late in a song is good only to a fraction
    // of a block: 1/8192 of a beat from 1024 beats on, 1/512 from 16384 on (there several blocks in a
    // row may report the same position). Such rounding must not step the pattern back into the step it
    // just left. Both step kinds, speed "1/32", every step a constant at its own value.
    struct Case { double rate, bpm, ppq; int blockSize; };
    const Case cases[] = {
        { 44100.0, 140.0, 1504.0, 97 },
        { 44100.0, 60.0, 6004.0, 509 },
        { 192000.0, 60.0, 1504.0, 97 },
        { 192000.0, 60.0, 20004.0, 97 },
    };

    for (const auto& c : cases)
    {
        for (const juce::String unit : { "sseq", "slfo" })
        {
            SCOPED_TRACE (testing::Message() << unit << " at " << c.rate << " Hz, " << c.bpm << " bpm, from ppq " << c.ppq);
            qvtest::ModBankDriver d;
            stepPattern (d, unit);
            d.set ("m1_" + unit + "_spd", 0.0f);
            d.set ("m1_typ", unit == "sseq" ? 2.0f : 1.0f);
            d.prepare (c.rate, 512);
            d.head.bpm = c.bpm;
            d.play (c.ppq);

            const auto samplesPerStep = c.rate * 60.0 / c.bpm / 8.0;
            d.render ((int) (40 * samplesPerStep), c.blockSize);

            const auto& out = d.output[0];
            std::vector<size_t> changes;

            for (size_t i = 1; i < out.size(); ++i)
                if (out[i] != out[i - 1])
                    changes.push_back (i);

            // One change per step boundary, none in between.
            EXPECT_GE (changes.size(), 39u);
            EXPECT_LE (changes.size(), 40u);

            for (size_t k = 1; k < changes.size(); ++k)
                ASSERT_GT ((double) (changes[k] - changes[k - 1]), 0.9 * samplesPerStep) << "change " << k << " at sample " << changes[k];
        }
    }
}
