// The effect slot driven directly: its ramps counted in blocks, the dry path at mix 0, what a new unit
// hears after a type change, the tempo, the shared memory and filters it lends its units.
#include "FxSlotRig.h"
#include "support/BlockRampLaw.h"
#include "effects/FxUnitFactory.h"
#include "effects/qvFxLib_MultiTypeDelay.h"
#include "processor/ValueCurves.h"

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

TEST (QvFxLib_FxSlotUnit, TheTypeFadeIsCountedInBlocks)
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

        // Running: the fade steps before and after the unit; the block of the change holds no dry signal.
        rig.set ("typ", 7.0f);
        EXPECT_EQ (blockGain (rig, c.block, 0.0f), 0.0f);
        auto previous = (float) juce::jmin (2 * s, steps) / (float) steps;

        for (int k = 2; k <= steps / (2 * s) + 2; ++k)
        {
            // The fade on the unit's output takes the second half of the block's steps.
            const auto expected = (float) juce::jmin (2 * k * s, steps) / (float) steps;
            const auto taken = juce::jlimit (0, s, steps - (2 * k - 1) * s);
            EXPECT_NEAR (blockGain (rig, c.block, previous, taken, s), expected, 1.0e-6f) << c.rate << " " << c.block << " on " << k;
            previous = expected;
        }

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

TEST (QvFxLib_FxSlotUnit, DelayMemoryHoldsThreeSecondsAtEveryRate)
{
    for (const auto rate : { 22050.0, 44100.0, 96000.0, 192000.0 })
    {
        FxSlotRig rig (rate, 64);
        EXPECT_EQ (rig.slot.getDelayMemorySamples (0), (int) (rate * 3.0) + 1) << rate;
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
