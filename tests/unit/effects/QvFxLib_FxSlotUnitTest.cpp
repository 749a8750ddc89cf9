// The effect slot driven directly: its ramps counted in blocks, the dry path at mix 0, what a new unit
// hears after a type change, the tempo, the shared memory and filters it lends its units.
#include "FxSlotRig.h"
#include "support/BlockRampLaw.h"
#include "effects/FxUnitFactory.h"
#include "effects/qvFxLib_MultiTypeDelay.h"
#include "shared_dsp/ValueCurves.h"

using namespace qvtest;

namespace
{
struct RateAndBlock
{
    double rate;
    int block;
};

const RateAndBlock rampCases[] = { { 44100.0, 64 }, { 44100.0, 512 }, { 96000.0, 128 }, { 44100.0, 4096 } };

// The steps a ramp counted in blocks takes in one block: one, or those of the 512-sample blocks in a
// longer block's time.
int stepsPerBlock (int block)
{
    return std::max (1, block / 512);
}

// Runs one block of a constant 0.5 and returns its last sample divided by 0.5. Within the block the gain
// moves in equal steps from the last block's (previous) to this one's, on both channels alike, taking
// `taken` of the block's steps (BlockRampLaw.h).
float blockGain (FxSlotRig& rig, int blockSize, float previous, int taken = 1, int stepsInBlock = 1)
{
    auto audio = constantBuffer (blockSize, 0.5f);
    rig.run (audio, blockSize);
    const auto gain = audio.getSample (0, blockSize - 1) / 0.5f;

    for (int i = 0; i < blockSize; ++i)
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_NEAR (audio.getSample (ch, i) / 0.5f, blockRampAt (previous, gain, taken, stepsInBlock, i, blockSize), 1.0e-6f)
                << "ch " << ch << " i " << i;

    return gain;
}

// The same, for a gain that stands still.
float blockGain (FxSlotRig& rig, int blockSize)
{
    return blockGain (rig, blockSize, 1.0f);
}

void setControls (FxSlotRig& rig, const std::array<float, 8>& values)
{
    const char* suffixes[] = { "k1", "k2", "k3", "k4", "b1", "b2", "b3", "b4" };

    for (size_t i = 0; i < values.size(); ++i)
        rig.set (suffixes[i], values[i]);
}

std::array<float, 8> randomControls (juce::Random& random)
{
    std::array<float, 8> values {};

    for (size_t i = 0; i < values.size(); ++i)
        values[i] = i < 4 ? random.nextFloat() : (random.nextBool() ? 1.0f : 0.0f);

    return values;
}
} // namespace

TEST (QvFxLib_FxSlotUnit, AnUnpreparedSlotPassesTheBlock)
{
    QvFxLib_FxSlotUnit slot (0);
    slot.parameterChanged ("fx1_on", 1.0f);
    slot.parameterChanged ("fx1_typ", 9.0f);
    auto audio = noiseBuffer (256);
    const auto input = audio;
    juce::dsp::AudioBlock<float> block (audio);
    slot.process (juce::dsp::ProcessContextReplacing<float> (block));

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ (audio.getSample (ch, i), input.getSample (ch, i));
}

TEST (QvFxLib_FxSlotUnit, ParameterIdsInTheirLocalOrder)
{
    QvFxLib_FxSlotUnit fx2 (1);
    const juce::StringArray expected { "fx2_on", "fx2_typ", "fx2_mix", "fx2_k1", "fx2_k2", "fx2_k3", "fx2_k4",
                                       "fx2_b1", "fx2_b2", "fx2_b3", "fx2_b4" };
    EXPECT_EQ (fx2.getParameterIds(), expected);
}

TEST (QvFxLib_FxSlotUnit, ThePowerRampCrossfadesWithTheInputInBlocks)
{
    for (const auto c : rampCases)
    {
        // Switched off and back on before the off ramp ends, the unit runs on untouched, exactly as in a
        // twin slot that stays on: each block is the twin's output and the unprocessed input, crossfaded
        // by the ramp's value.
        FxSlotRig rig (c.rate, c.block), twin (c.rate, c.block);
        const auto steps = (int) std::floor (c.rate * 0.0003);
        const auto s = stepsPerBlock (c.block);
        const auto down = juce::jmax (1, (steps - 3) / s);
        const auto blocks = down + (steps + s - 1) / s + 2;
        const auto input = noiseBuffer (blocks * c.block);

        for (auto* r : { &rig, &twin })
        {
            r->set ("typ", 9.0f);
            r->set ("k3", 1.0f);
            r->set ("k4", 0.8f);
            r->set ("mix", 1.0f);
            r->set ("on", 1.0f);
            r->runSilence (300 * c.block, c.block);
        }

        auto audio = input, reference = input;

        for (int k = 1; k <= blocks; ++k)
        {
            if (k == 1)
                rig.set ("on", 0.0f);
            else if (k == down + 1)
                rig.set ("on", 1.0f);

            const auto start = (k - 1) * c.block;
            juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, c.block);
            juce::AudioBuffer<float> refBlock (reference.getArrayOfWritePointers(), 2, start, c.block);
            rig.run (block, c.block);
            twin.run (refBlock, c.block);

            // Back on, the ramp restarts from where it stood and takes its whole count of steps to 1.
            // Within a block the share moves in equal steps from the last block's to this one's.
            const auto lowest = (float) (steps - down * s) / (float) steps;
            const auto shareAt = [&] (int b)
            {
                return b <= 0 ? 1.0f
                     : b <= down ? (float) (steps - b * s) / (float) steps
                                 : lowest + (float) juce::jmin ((b - down) * s, steps) * (1.0f - lowest) / (float) steps;
            };

            const auto taken = k <= down ? juce::jmin (s, steps - (k - 1) * s) : juce::jlimit (0, s, steps - (k - down - 1) * s);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = start; i < start + c.block; ++i)
                {
                    const auto share = (float) blockRampAt (shareAt (k - 1), shareAt (k), taken, s, i - start, c.block);
                    ASSERT_NEAR (audio.getSample (ch, i), share * reference.getSample (ch, i) + (1.0f - share) * input.getSample (ch, i), 1.0e-5f)
                        << c.rate << " " << c.block << " block " << k << " ch " << ch << " i " << i;
                }
        }
    }

    // At mix 0 the slot's output is its input: switching it on and off leaves the signal untouched.
    FxSlotRig rig (44100.0, 64);
    rig.set ("typ", 9.0f);
    rig.set ("mix", 0.0f);
    rig.set ("on", 1.0f);
    rig.runSilence (300 * 64, 64);

    for (const auto on : { 0.0f, 1.0f, 0.0f })
    {
        rig.set ("on", on);

        for (int k = 1; k <= 16; ++k)
            ASSERT_EQ (blockGain (rig, 64), 1.0f) << on << " " << k;
    }
}

TEST (QvFxLib_FxSlotUnit, ATypeChangeKeepsTheDryLevelAndAnOffSlotTakesItWithoutAFade)
{
    for (const auto c : rampCases)
    {
        FxSlotRig rig (c.rate, c.block);
        rig.set ("typ", 9.0f);
        rig.set ("mix", 0.0f);
        rig.set ("on", 1.0f);
        rig.runSilence (300 * c.block, c.block);

        const auto steps = (int) std::floor (c.rate * 0.001);
        const auto s = stepsPerBlock (c.block);

        // Running at mix 0, both units pass the dry path: the crossfade from one to the other keeps it
        // at its level (ATypeChangeCrossfadesTheWholeOutputs has the fade's course).
        rig.set ("typ", 7.0f);

        for (int k = 1; k <= steps / (2 * s) + 2; ++k)
            ASSERT_EQ (blockGain (rig, c.block), 1.0f) << c.rate << " " << c.block << " on " << k;

        // Off, a new type leaves the passing signal alone; switched on, the new unit comes in with the
        // power ramp alone.
        rig.set ("on", 0.0f);
        rig.runSilence (100 * c.block, c.block);
        rig.set ("typ", 4.0f);

        for (int k = 1; k <= steps / s + 2; ++k)
            ASSERT_EQ (blockGain (rig, c.block), 1.0f) << c.rate << " " << c.block << " off " << k;

        rig.set ("on", 1.0f);

        for (int k = 1; k <= steps / s + 2; ++k)
            ASSERT_EQ (blockGain (rig, c.block), 1.0f) << c.rate << " " << c.block << " on after an off change " << k;
    }
}

TEST (QvFxLib_FxSlotUnit, AnUnchangedTypeNeitherFadesNorResets)
{
    FxSlotRig rig (44100.0, 256);
    rig.set ("typ", 9.0f);
    rig.set ("mix", 0.0f);
    rig.set ("on", 1.0f);
    rig.runSilence (100 * 256, 256);

    // A state load sends every value again.
    rig.set ("typ", 9.0f);
    rig.set ("on", 1.0f);
    EXPECT_EQ (blockGain (rig, 256), 1.0f);
}

TEST (QvFxLib_FxSlotUnit, ATypeChangeCrossfadesTheWholeOutputs)
{
    // Slot x changes from type A to B and slot y from C to B in the same block, while twins stay on A and
    // on C. B starts from rest on a lane of its own in both, so x - y = (1 - s) (a - c): s, the new unit's
    // share, shows sample by sample, and the old unit runs on as its twin does. The types borrow the
    // slot's delay memory and their lines are full of repeats: a unit that heard the other's writes
    // would leave its twin.
    struct Types { int a, c, b; };

    for (const auto types : { Types { fxSimpleDelay, fxMultiTapDelay, fxPingPongDelay }, Types { fxChorus, fxFlanger, fxComb } })
    {
        for (const auto c : rampCases)
        {
            const auto steps = (int) std::floor (c.rate * 0.001);
            const auto s = stepsPerBlock (c.block);
            const auto blocks = (steps + 2 * s - 1) / (2 * s) + 2;
            FxSlotRig x (c.rate, c.block), y (c.rate, c.block), a (c.rate, c.block), cc (c.rate, c.block);

            for (auto* rig : { &x, &y, &a, &cc })
            {
                rig->set ("typ", (float) (rig == &x || rig == &a ? types.a : types.c));
                rig->set ("mix", 0.8f);
                rig->set ("k1", 0.1f);
                rig->set ("k2", 0.7f);
                rig->set ("on", 1.0f);
                auto warmUp = noiseBuffer ((int) c.rate, 6);
                rig->run (warmUp, c.block);
            }

            x.set ("typ", (float) types.b);
            y.set ("typ", (float) types.b);
            const auto input = noiseBuffer (blocks * c.block, 7);
            const auto outX = x.render (input, c.block), outY = y.render (input, c.block);
            const auto outA = a.render (input, c.block), outC = cc.render (input, c.block);

            for (int k = 1; k <= blocks; ++k)
            {
                // Two of the fade's steps a block, on an S-shaped course.
                const auto from = (double) juce::jmin (2 * (k - 1) * s, steps) / steps;
                const auto to = (double) juce::jmin (2 * k * s, steps) / steps;
                const auto taken = juce::jlimit (0, 2 * s, steps - 2 * (k - 1) * s);

                for (int i = 0; i < c.block; ++i)
                {
                    const auto p = blockRampAt (from, to, taken, 2 * s, i, c.block);
                    const auto share = (float) (p * p * (3.0 - 2.0 * p));
                    const auto n = (k - 1) * c.block + i;

                    for (int ch = 0; ch < 2; ++ch)
                        ASSERT_NEAR (outX.getSample (ch, n) - outY.getSample (ch, n),
                                     (1.0f - share) * (outA.getSample (ch, n) - outC.getSample (ch, n)), 2.0e-5f)
                            << types.b << " " << c.rate << " " << c.block << " block " << k << " i " << i << " ch " << ch;
                }
            }
        }
    }
}

TEST (QvFxLib_FxSlotUnit, ATypeAskedForWhileACrossfadeRunsWaitsForItsEnd)
{
    // x changes from the chorus to the phaser and, two blocks later, to the simple delay with its time
    // knob turned; y changes to the phaser alone. The crossfade to the phaser runs to its end in both
    // alike (the knob is the delay's, not the phaser's); then x crosses to the delay, which has heard it.
    constexpr int block = 64, fadeBlocks = 22;   // floor (44100 x 0.001) steps, two a block
    FxSlotRig x (44100.0, block), y (44100.0, block);

    for (auto* rig : { &x, &y })
    {
        rig->set ("typ", (float) fxChorus);
        rig->set ("mix", 0.6f);
        rig->set ("on", 1.0f);
        auto warmUp = noiseBuffer (44100, 8);
        rig->run (warmUp, block);
        rig->set ("typ", (float) fxPhaser);
    }

    auto& delay = dynamic_cast<qvFxLib_MultiTypeDelay&> (*x.slot.getUnit (fxSimpleDelay));
    const auto input = noiseBuffer ((fadeBlocks + 2) * block, 9);
    juce::AudioBuffer<float> outX (input), outY (input);

    for (int k = 0; k < fadeBlocks + 2; ++k)
    {
        if (k == 2)
        {
            x.set ("typ", (float) fxSimpleDelay);
            x.set ("k1", 0.9f);
        }

        juce::AudioBuffer<float> pieceX (outX.getArrayOfWritePointers(), 2, k * block, block);
        juce::AudioBuffer<float> pieceY (outY.getArrayOfWritePointers(), 2, k * block, block);
        x.run (pieceX, block);
        y.run (pieceY, block);

        if (k < fadeBlocks)
            EXPECT_NEAR (delay.getTimeSeconds (0), 0.3f, 1.0e-6f) << k;   // its start value: it waits
    }

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < fadeBlocks * block; ++i)
            ASSERT_EQ (outX.getSample (ch, i), outY.getSample (ch, i)) << "ch " << ch << " i " << i;

    EXPECT_NEAR (delay.getTimeSeconds (0), curveExp20 (0.9f) * 0.97f + 0.03f, 1.0e-6f);
    EXPECT_GT (std::abs (outX.getSample (0, (fadeBlocks + 2) * block - 1) - outY.getSample (0, (fadeBlocks + 2) * block - 1)), 0.0f);
}

TEST (QvFxLib_FxSlotUnit, TypeChangesAtMixZeroKeepTheDryPathAtEveryRateAndBlockSize)
{
    // Type after type, some asked for while the last one crossfades: at mix 0 every sample is the input;
    // at mix 0.7, on loud noise, every sample is finite.
    const RateAndBlock cases[] = { { 22050.0, 1 }, { 22050.0, 4096 }, { 44100.0, 1 }, { 44100.0, 64 }, { 48000.0, 256 },
                                   { 96000.0, 512 }, { 96000.0, 4096 }, { 192000.0, 1 }, { 192000.0, 2048 }, { 192000.0, 4096 } };
    const int types[] = { fxChorus, fxReverb, fxPingPongDelay, fxComb, fxReverseDelay, fxSimpleDelay, fxPhaser,
                          fxMultiTapDelay, fxFlanger, fxFormant, fxClipper, fxSimpleDelay };

    for (const auto c : cases)
    {
        const auto steps = (int) std::floor (c.rate * 0.001);
        const auto s = stepsPerBlock (c.block);
        const auto fadeBlocks = (steps + 2 * s - 1) / (2 * s);
        const auto changeEvery = juce::jmax (1, fadeBlocks / 3);
        const auto blocks = (int) std::size (types) * changeEvery + 2 * fadeBlocks;

        for (const auto mix : { 0.0f, 0.7f })
        {
            FxSlotRig rig (c.rate, c.block);
            rig.set ("typ", (float) fxSimpleDelay);
            rig.set ("mix", mix);
            rig.set ("k2", 0.9f);
            rig.set ("on", 1.0f);
            rig.runSilence (juce::jmax (c.block * (fadeBlocks + 1), (int) (0.01 * c.rate)), c.block);

            const auto input = noiseBuffer (blocks * c.block, 11, mix > 0.0f ? 4.0f : 0.5f);
            auto output = input;

            for (int k = 0; k < blocks; ++k)
            {
                if (k % changeEvery == 0 && k / changeEvery < (int) std::size (types))
                    rig.set ("typ", (float) types[k / changeEvery]);

                juce::AudioBuffer<float> piece (output.getArrayOfWritePointers(), 2, k * c.block, c.block);
                rig.run (piece, c.block);
            }

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < output.getNumSamples(); ++i)
                {
                    const auto out = output.getSample (ch, i);
                    ASSERT_TRUE (std::isfinite (out)) << c.rate << " " << c.block << " mix " << mix << " ch " << ch << " i " << i;

                    if (mix == 0.0f)
                        ASSERT_EQ (out, input.getSample (ch, i)) << c.rate << " " << c.block << " ch " << ch << " i " << i;
                }
        }
    }
}

TEST (QvFxLib_FxSlotUnit, MixZeroIsTheDryPathExactly)
{
    for (int type = 0; type < numFxTypes; ++type)
    {
        FxSlotRig rig (48000.0, 480);
        rig.set ("typ", (float) type);
        rig.set ("k3", 0.9f);
        rig.set ("mix", 0.0f);
        rig.set ("on", 1.0f);
        auto warmUp = noiseBuffer (48000, 9);
        rig.run (warmUp, 480);

        const auto input = noiseBuffer (4800, 10);
        const auto output = rig.render (input, 480);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < input.getNumSamples(); ++i)
                ASSERT_EQ (output.getSample (ch, i), input.getSample (ch, i)) << "type " << type << " ch " << ch << " i " << i;
    }
}

TEST (QvFxLib_FxSlotUnit, ANewUnitSoundsAsIfEachControlWasSetAfterTheChange)
{
    juce::Random random (21);

    for (const auto type : builtFxTypes)
    {
        const auto before = type == fxTremoloPan ? fxChorus : fxTremoloPan;
        const auto controls = randomControls (random);
        juce::AudioBuffer<float> outputs[2];

        // Slot 0 hears every control again right after the type; slot 1 heard them while it ran another
        // type and relies on the change to pass them on.
        for (int which = 0; which < 2; ++which)
        {
            FxSlotRig rig (44100.0, 256);
            rig.set ("typ", (float) before);
            rig.set ("mix", 0.7f);
            rig.set ("on", 1.0f);
            rig.runSilence (20 * 256, 256);

            // Knobs first and buttons a block later, so a button arrives after the knob it qualifies.
            setControls (rig, { controls[0], controls[1], controls[2], controls[3], 0.0f, 0.0f, 0.0f, 0.0f });
            rig.runSilence (256, 256);
            setControls (rig, controls);
            auto running = noiseBuffer (20 * 256, 4);
            rig.run (running, 256);

            rig.set ("typ", (float) type);

            if (which == 0)
                setControls (rig, controls);

            outputs[which] = rig.render (noiseBuffer (44100, 5), 256);
        }

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < outputs[0].getNumSamples(); ++i)
                ASSERT_EQ (outputs[1].getSample (ch, i), outputs[0].getSample (ch, i)) << "type " << type << " ch " << ch << " i " << i;
    }
}

TEST (QvFxLib_FxSlotUnit, ANewUnitHearsTheKnobsSetWhileAnotherTypeRan)
{
    FxSlotRig rig (44100.0, 512);
    rig.set ("typ", 9.0f);
    rig.set ("on", 1.0f);
    rig.set ("k1", 0.9f);
    rig.runSilence (512, 512);

    auto& delay = dynamic_cast<qvFxLib_MultiTypeDelay&> (*rig.slot.getUnit (fxSimpleDelay));
    EXPECT_NEAR (delay.getTimeSeconds (0), 0.3f, 1.0e-6f);   // its own start value: it never ran

    rig.set ("typ", 0.0f);
    rig.runSilence (512, 512);
    EXPECT_NEAR (delay.getTimeSeconds (0), curveExp20 (0.9f) * 0.97f + 0.03f, 1.0e-6f);
}

TEST (QvFxLib_FxSlotUnit, SyncedDelayTimesFollowTheTempo)
{
    FxSlotRig rig (44100.0, 512);
    rig.head.bpm = 90.0;

    // Set before the first block, as a project loads: the host's tempo counts, not 120.
    rig.set ("typ", 1.0f);
    rig.set ("on", 1.0f);
    rig.set ("k1", 0.5f);
    rig.set ("k2", 1.0f);
    rig.set ("b1", 1.0f);
    rig.set ("b2", 1.0f);
    rig.runSilence (512, 512);

    auto& pingPong = dynamic_cast<qvFxLib_MultiTypeDelay&> (*rig.slot.getUnit (fxPingPongDelay));
    EXPECT_NEAR (pingPong.getTimeSeconds (0), 22.5f / 90.0f, 1.0e-6f);
    EXPECT_NEAR (pingPong.getTimeSeconds (1), 2.0f, 1.0e-6f);   // 240 / 90 s, limited to 2 s

    rig.head.bpm = 140.0;
    rig.runSilence (512, 512);
    EXPECT_NEAR (pingPong.getTimeSeconds (0), 22.5f / 140.0f, 1.0e-6f);
    EXPECT_NEAR (pingPong.getTimeSeconds (1), 240.0f / 140.0f, 1.0e-6f);

    // A free time ignores the tempo.
    rig.set ("b1", 0.0f);
    rig.runSilence (512, 512);
    rig.head.bpm = 70.0;
    rig.runSilence (512, 512);
    EXPECT_NEAR (pingPong.getTimeSeconds (0), curveExp20 (0.5f) * 0.97f + 0.03f, 1.0e-6f);
    EXPECT_EQ (rig.slot.getTempo(), 70.0f);
}

TEST (QvFxLib_FxSlotUnit, ThePingPongNeverReadsOutsideItsLine)
{
    // Both times synced at whole notes at 30 BPM ask for 2 s + 2 s on the right channel: more than the
    // 3 s line. Memory outside the line holds NaN.
    for (const auto rate : { 22050.0, 44100.0 })
    {
        FxUnitRig rig (createFxUnit (fxPingPongDelay), rate, 512);
        rig.unit->setBpm (30.0f);

        for (int control = qvFx_FxUnitBase::param1; control < qvFx_FxUnitBase::numControls; ++control)
            rig.unit->setParameter (control, 1.0f);

        rig.unit->setParameter (qvFx_FxUnitBase::button4, 0.0f);

        // After the times have glided to their ends, half a second of noise on the left only.
        const auto start = (int) (2.0 * rate), length = (int) (0.5 * rate);
        auto audio = noiseBuffer ((int) (8.0 * rate), 8, 0.1f);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                if (ch == 1 || i < start || i >= start + length)
                    audio.setSample (ch, i, 0.0f);

        rig.run (audio, 512);

        // The right channel's first repeats (fed from the left, 2 s later) arrive where the line ends,
        // 3 s back.
        int firstRight = -1;

        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            ASSERT_TRUE (std::isfinite (audio.getSample (0, i)) && std::isfinite (audio.getSample (1, i))) << rate << " " << i;

            if (firstRight < 0 && std::abs (audio.getSample (1, i)) > 1.0e-3f)
                firstRight = i;
        }

        EXPECT_NEAR ((double) firstRight / rate, 2.0 + 2.0 + 3.0, 0.02) << rate;
    }
}

TEST (QvFxLib_FxSlotUnit, TheTransportStartForgetsWhatTheLinesHeld)
{
    struct Case { int type; float time, knob3; double from, to; };

    // The delays' repeats come 0.735 s late (the reversed burst twice that), with the least feedback;
    // the chorus's delayed copy within its first 37 ms, through flat shelves.
    for (const auto c : { Case { fxSimpleDelay, 0.9f, 0.0f, 0.2, 1.2 }, Case { fxReverseDelay, 0.9f, 0.0f, 0.2, 2.0 },
                          Case { fxMultiTapDelay, 0.9f, 0.0f, 0.2, 1.2 }, Case { fxChorus, 0.5f, 0.5f, 0.0, 0.03 } })
    {
        juce::AudioBuffer<float> outputs[2];

        for (const auto clear : { false, true })
        {
            FxSlotRig rig (44100.0, 441);
            rig.set ("typ", (float) c.type);
            rig.set ("mix", 1.0f);
            rig.set ("k1", c.time);
            rig.set ("k2", 1.0f);
            rig.set ("k3", c.knob3);
            rig.set ("on", 1.0f);
            rig.runSilence (2 * 44100, 441);

            auto burst = noiseBuffer (4410, 2);
            rig.run (burst, 441);

            if (clear)
                rig.slot.clearDelayBuffers();

            outputs[clear ? 1 : 0] = rig.render (constantBuffer (2 * 44100, 0.0f), 441);
        }

        const auto from = (int) (c.from * 44100.0), length = (int) ((c.to - c.from) * 44100.0);
        EXPECT_GT (outputs[0].getMagnitude (from, length), 0.05f) << c.type;
        EXPECT_EQ (outputs[1].getMagnitude (from, length), 0.0f) << c.type;
    }
}

TEST (QvFxLib_FxSlotUnit, AnOffSlotKeepsItsLinesAtTheTransportStart)
{
    FxSlotRig rig (44100.0, 441);
    rig.set ("typ", 0.0f);
    rig.set ("mix", 1.0f);
    rig.set ("k1", 0.9f);
    rig.set ("on", 1.0f);
    rig.runSilence (2 * 44100, 441);

    auto burst = noiseBuffer (4410, 2);
    rig.run (burst, 441);
    rig.set ("on", 0.0f);
    rig.runSilence (441 * 20, 441);
    rig.slot.clearDelayBuffers();
    rig.set ("on", 1.0f);

    EXPECT_GT (rig.render (constantBuffer (44100, 0.0f), 441).getMagnitude (0, 44100), 0.01f);
}

TEST (QvFxLib_FxSlotUnit, DelayMemoryHoldsThreeSecondsPerCrossfadingUnitAtEveryRate)
{
    // The first memory holds a line for each of the two units of a crossfade; only the reverse delay
    // uses the second.
    for (const auto rate : { 22050.0, 44100.0, 96000.0, 192000.0 })
    {
        FxSlotRig rig (rate, 64);
        EXPECT_EQ (rig.slot.getDelayMemorySamples (0), 2 * ((int) (rate * 3.0) + 1)) << rate;
        EXPECT_EQ (rig.slot.getDelayMemorySamples (1), (int) (rate * 3.0) + 1) << rate;
    }
}

TEST (FxUnits, SetTheSharedFiltersTheyUseBeforeUsingThem)
{
    // The slot lends the same filters to every type; a unit must not run on what the previous one left.
    for (const auto type : builtFxTypes)
    {
        juce::AudioBuffer<float> outputs[2];

        for (int which = 0; which < 2; ++which)
        {
            FxUnitRig rig (createFxUnit (type), 44100.0, 256);

            if (which == 1)
            {
                for (auto* pair : { &rig.toneFilterPair, &rig.shelfPair })
                    for (auto& f : *pair)
                        f.setLowShelf (44100.0, 300.0f, 2.0f, 4.0f);

                for (auto& f : rig.filterBank)
                    f.setFirstOrderHighPass (44100.0, 5000.0f);
            }

            rig.unit->setParameter (qvFx_FxUnitBase::param3, 0.8f);
            rig.unit->setParameter (qvFx_FxUnitBase::param1, 0.6f);
            outputs[which] = noiseBuffer (22050, 12);
            rig.run (outputs[which], 256);
        }

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < outputs[0].getNumSamples(); ++i)
                ASSERT_EQ (outputs[1].getSample (ch, i), outputs[0].getSample (ch, i)) << "type " << type << " ch " << ch << " i " << i;
    }
}
