// The two effect slots through the built VST3: the power ramp counted in blocks at two block sizes, the
// type change keeping the dry path's level, mix 0 giving the dry path sample for sample for every type,
// the routing order where it matters and where it does not, and random automation of every effect
// parameter at four rates.
#include "support/FxHost.h"

#include <optional>

using namespace qvtest;

namespace
{
juce::AudioBuffer<float> constantBuffer (int samples)
{
    juce::AudioBuffer<float> b (2, samples);

    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (b.getWritePointer (ch), 0.25f, samples);

    return b;
}

// The level at the end of each block of a constant input, relative to the level with the slot out of the
// way. Within each block the level moves in equal steps from the one the last block ended on (the first
// block from `from`; without it, the first block holds its level), on both channels alike.
std::vector<float> blockGains (FxHost& host, int blocks, int block, float steady, std::optional<float> from = {})
{
    const auto out = host.render (constantBuffer (blocks * block), block);
    std::vector<float> gains;
    auto previous = from.value_or (out.getSample (1, block - 1) / steady);

    for (int b = 0; b < blocks; ++b)
    {
        const auto gain = out.getSample (1, b * block + block - 1) / steady;

        for (int i = 0; i < block; ++i)
            for (int ch = 0; ch < 2; ++ch)
                EXPECT_NEAR (out.getSample (ch, b * block + i) / steady, previous + (gain - previous) * (float) (i + 1) / (float) block,
                             1.0e-5f) << "block " << b << " ch " << ch << " i " << i;

        gains.push_back (gain);
        previous = gain;
    }

    return gains;
}

juce::AudioBuffer<float> noise (int samples, int seed)
{
    juce::AudioBuffer<float> b (2, samples);
    juce::Random random (seed);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < samples; ++i)
            b.setSample (ch, i, 0.4f * (2.0f * random.nextFloat() - 1.0f));

    return b;
}
} // namespace

TEST (EffectSlot, ThePowerRampIsCountedInBlocksAndATypeChangeKeepsTheDryLevel)
{
    constexpr double rate = 44100.0;
    constexpr int powerSteps = 13, fadeSteps = 44;   // floor (fs x 0.0003), floor (fs x 0.001)

    for (const auto block : { 64, 512 })
    {
        FxHost host (rate, block);
        ASSERT_TRUE (host.loaded());

        // The tremolo at mix 0 leaves the dry path alone, so only the slot's ramps scale the level.
        host.setSlot (0, { { "typ", 9.0f }, { "mix", 0.0f }, { "on", 1.0f } });
        host.silence (0.5, block);
        const auto steady = blockGains (host, 4, block, 1.0f).back();
        ASSERT_NEAR (steady, 0.25f * centreGain(), 1.0e-4f);

        // At mix 0 the slot's output is its input: switching it off and on leaves the level alone.
        for (const auto on : { 0.0f, 1.0f })
        {
            host.setSlot (0, { { "on", on } });
            const auto gains = blockGains (host, powerSteps + 2, block, steady);

            for (int k = 1; k <= powerSteps + 2; ++k)
                EXPECT_NEAR (gains[(size_t) k - 1], 1.0f, 1.0e-6f) << block << " on " << on << " " << k;
        }

        // Running at mix 0, both units pass the dry path: a type change crosses from the one to the other
        // over the fade (two steps a block) with the level untouched.
        host.setSlot (0, { { "typ", 7.0f } });
        auto gains = blockGains (host, fadeSteps / 2 + 2, block, steady);

        for (int k = 1; k <= fadeSteps / 2 + 2; ++k)
            EXPECT_NEAR (gains[(size_t) k - 1], 1.0f, 1.0e-6f) << block << " on type " << k;

        // Off, a new type leaves the passing signal alone.
        host.setSlot (0, { { "on", 0.0f } });
        host.silence (0.5, block);
        host.setSlot (0, { { "typ", 9.0f } });
        gains = blockGains (host, fadeSteps + 2, block, steady);

        for (int k = 1; k <= fadeSteps + 2; ++k)
            EXPECT_NEAR (gains[(size_t) k - 1], 1.0f, 1.0e-6f) << block << " off type " << k;
    }

    // The power ramp's steps: switched off and on again before the off ramp ends, the slot's unit runs
    // on untouched, so each block is the output of a twin that stays on and of one that stays off,
    // crossfaded by the ramp's step (the chain around the slot is linear here).
    for (const auto block : { 64, 512 })
    {
        FxHost host (rate, block), on (rate, block), off (rate, block);
        ASSERT_TRUE (host.loaded() && on.loaded() && off.loaded());

        for (auto* h : { &host, &on, &off })
        {
            h->setSlot (0, { { "typ", 9.0f }, { "k3", 1.0f }, { "k4", 0.8f }, { "mix", 1.0f }, { "on", h == &off ? 0.0f : 1.0f } });
            h->silence (0.5, block);
        }

        const auto down = powerSteps - 3;
        const auto input = noise ((2 * powerSteps + 2) * block, 5);
        juce::AudioBuffer<float> out (2, input.getNumSamples()), onOut (out), offOut (out);

        for (int k = 1; k <= 2 * powerSteps + 2; ++k)
        {
            if (k == 1 || k == down + 1)
                host.setSlot (0, { { "on", k == 1 ? 0.0f : 1.0f } });

            const auto start = (k - 1) * block;
            juce::AudioBuffer<float> piece (2, block);

            for (auto [h, dest] : { std::pair { &host, &out }, std::pair { &on, &onOut }, std::pair { &off, &offOut } })
            {
                for (int ch = 0; ch < 2; ++ch)
                    piece.copyFrom (ch, 0, input, ch, start, block);

                const auto rendered = h->render (piece, block);

                for (int ch = 0; ch < 2; ++ch)
                    dest->copyFrom (ch, start, rendered, ch, 0, block);
            }

            // Back on, the ramp restarts from where it stood and takes its whole count of steps to 1.
            // Within a block the share moves in equal steps from the last block's to this one's.
            const auto lowest = (float) (powerSteps - down) / (float) powerSteps;
            const auto shareAt = [&] (int b)
            {
                return b <= 0 ? 1.0f
                     : b <= down ? (float) (powerSteps - b) / (float) powerSteps
                     : b - down >= powerSteps ? 1.0f : lowest + (float) (b - down) * (1.0f - lowest) / (float) powerSteps;
            };

            for (int ch = 0; ch < 2; ++ch)
                for (int i = start; i < start + block; ++i)
                {
                    const auto share = shareAt (k - 1) + (shareAt (k) - shareAt (k - 1)) * (float) (i - start + 1) / (float) block;
                    ASSERT_NEAR (out.getSample (ch, i), share * onOut.getSample (ch, i) + (1.0f - share) * offOut.getSample (ch, i), 1.0e-4f)
                        << block << " block " << k << " ch " << ch << " i " << i;
                }
        }
    }
}

TEST (EffectSlot, MixZeroIsTheDryPathForEveryType)
{
    constexpr double rate = 48000.0;
    FxHost reference (rate), host (rate);
    ASSERT_TRUE (reference.loaded() && host.loaded());

    const auto input = noise (9600, 3);
    host.setSlot (0, { { "on", 1.0f }, { "mix", 0.0f }, { "k3", 0.9f }, { "b2", 1.0f } });

    for (int type = 0; type < 18; ++type)
    {
        host.setSlot (0, { { "typ", (float) type } });
        reference.silence (0.8);
        host.silence (0.8);

        const auto expected = reference.render (input);
        const auto out = host.render (input);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < out.getNumSamples(); ++i)
                ASSERT_EQ (out.getSample (ch, i), expected.getSample (ch, i)) << "type " << type << " ch " << ch << " i " << i;
    }
}

TEST (EffectSlot, TheRoutingOrderMattersWhereItShould)
{
    constexpr double rate = 44100.0;
    constexpr int block = 64;

    // FX1: a delay of 0.2 s; FX2: a square tremolo at 2.5 Hz (on for 0.2 s, off for 0.2 s from its
    // start). An impulse in the middle of an "on" half: gated after the delay its repeat falls into the
    // "off" half, gated before it the repeat of the passed impulse sounds in full.
    const auto delayKnob = 0.5f;
    const auto delaySeconds = curveExp20 (delayKnob) * 0.97f + 0.03f;
    const auto tremoloRate = (float) (std::log (25.0) / std::log (120.0));

    const auto repeatToDirect = [&] (int routing, bool fx2On)
    {
        FxHost host (rate, block);
        EXPECT_TRUE (host.loaded());
        host.set ("fx_rout", (float) routing);
        host.setSlot (0, { { "typ", 0.0f }, { "on", 1.0f }, { "mix", 1.0f }, { "k1", delayKnob }, { "k3", 0.0f }, { "k4", 1.0f } });
        host.setSlot (1, { { "typ", 8.0f }, { "on", fx2On ? 1.0f : 0.0f }, { "mix", 1.0f }, { "k1", 1.0f },
                           { "k2", tremoloRate }, { "k3", 0.0f }, { "k4", 0.0f } });
        host.silence (2.5, block);
        host.setSlot (1, { { "typ", 9.0f } });   // the square starts "on" in the next block

        const auto at = (int) (0.5 * rate);       // 1.25 cycles in: the middle of an "on" half
        const auto out = host.render (host.impulse (1.2, at), block);
        const auto direct = peakPosition (out, 0, at, at + 200);
        const auto repeat = direct + (int) std::round (delaySeconds * rate);
        return std::pair { energyAround (out, 0, repeat, 8) / energyAround (out, 0, direct, 8), out };
    };

    const auto [delayFirst, delayFirstOut] = repeatToDirect (0, true);
    const auto [tremoloFirst, tremoloFirstOut] = repeatToDirect (1, true);
    EXPECT_LT (delayFirst, 0.15);
    EXPECT_GT (tremoloFirst, 0.6);

    // With the second slot off the order changes nothing.
    const auto [a, outA] = repeatToDirect (0, false);
    const auto [b, outB] = repeatToDirect (1, false);
    juce::ignoreUnused (a, b);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < outA.getNumSamples(); ++i)
            ASSERT_EQ (outA.getSample (ch, i), outB.getSample (ch, i)) << ch << " " << i;
}

TEST (EffectSlot, RandomAutomationOfEveryEffectParameterStaysFinite)
{
    juce::StringArray ids { "fx_rout" };

    for (const auto* prefix : { "fx1_", "fx2_" })
        for (const auto* suffix : { "on", "typ", "mix", "k1", "k2", "k3", "k4", "b1", "b2", "b3", "b4" })
            ids.add (juce::String (prefix) + suffix);

    for (const auto rate : { 22050.0, 44100.0, 96000.0, 192000.0 })
    {
        FxHost host (rate);
        ASSERT_TRUE (host.loaded());
        juce::Random random ((juce::int64) rate);

        host.setSlot (0, { { "on", 1.0f } });
        host.setSlot (1, { { "on", 1.0f } });
        auto samplesLeft = (int) (1.0 * rate);
        float peak = 0.0f;

        while (samplesLeft > 0)
        {
            // A few parameters per block, types included, each to a random place of its range.
            for (int j = random.nextInt (4); j >= 0; --j)
                host.get().setParameter (paramIndex (ids[random.nextInt (ids.size())]), random.nextFloat());

            if (random.nextInt (20) == 0)
                host.bpm = 40.0 + 200.0 * random.nextDouble();

            const auto n = juce::jmin (samplesLeft, 1 + random.nextInt (host.blockSize));
            const auto out = host.render (noise (n, random.nextInt()), n);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                {
                    ASSERT_TRUE (std::isfinite (out.getSample (ch, i))) << rate << " ch " << ch;
                    peak = juce::jmax (peak, std::abs (out.getSample (ch, i)));
                }

            samplesLeft -= n;
        }

        EXPECT_GT (peak, 0.01f) << rate;
    }
}
