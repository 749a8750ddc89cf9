// Unit tests of the formant filter, frequency shifter, plate reverb, compressor, gate, envelope shaper,
// overdrive, clipper and bit crusher against numbers worked out from their formulas.
#include "unit/effects/FxSlotRig.h"
#include "effects/FxUnitFactory.h"
#include "effects/QvFxLib_Comp.h"
#include "effects/QvFxLib_EnvShaper.h"
#include "effects/QvFxLib_FormantFilter.h"
#include "effects/QvFxLib_Gate.h"
#include "effects/qvFxLib_BitCrusher.h"
#include "effects/qvFxLib_Clipper.h"
#include "effects/qvFxLib_DattoroReverb_Main.h"
#include "effects/qvFxLib_FreqShifter.h"
#include "shared_dsp/ValueCurves.h"

using namespace qvtest;

namespace
{
// The Unit named here must be the type the factory built for this rig, because static_cast does no
// run-time check of the unit's real type.
template <typename Unit>
Unit& unitOf (FxUnitRig& rig)
{
    return *static_cast<Unit*> (rig.unit.get());
}
} // namespace

TEST (qvFxLib_DattoroReverb_Main, TankLengthsScaleWithTheRateAndTheInputDiffusersDoNot)
{
    // Each row holds the lengths expected at one sample rate: the two modulated allpasses, the two
    // tank diffusers and the four tank delays.
    struct Row { double rate; std::array<int, 2> allpass, diffuser; std::array<int, 4> delays; };
    // The tank lengths grow with the rate. For example, the first allpass goes from 688 to 748
    // samples, a ratio of about 1.087, close to 48000 / 44100 ≈ 1.088.
    const Row rows[] {
        { 44100.0, { 688, 908 }, { 1799, 2655 }, { 352, 1066, 266, 120 } },
        { 48000.0, { 748, 988 }, { 1959, 2890 }, { 384, 1160, 289, 131 } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.rate);
        qvFxLib_DattoroReverb_Main reverb;
        // The ProcessSpec fields are the sample rate, the largest block and the channel count.
        reverb.prepare ({ row.rate, 512, 2 });

        for (int i = 0; i < 2; ++i)
        {
            EXPECT_EQ (reverb.getModulatedAllpass (i).length, row.allpass[(size_t) i]);
            EXPECT_EQ (reverb.getTankDiffuser (i).n, row.diffuser[(size_t) i]);
        }

        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (reverb.getTankDelay (i).n, row.delays[(size_t) i]);
    }

    // The same four input diffuser lengths are expected at every rate from 22050 to 192000 Hz,
    // which shows that they ignore the rate.
    for (const auto rate : { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        qvFxLib_DattoroReverb_Main reverb;
        reverb.prepare ({ rate, 512, 2 });
        const int expected[] { 142, 107, 378, 276 };

        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (reverb.getInputDiffuser (i).n, expected[i]) << rate;
    }
}

TEST (qvFxLib_DattoroReverb_Main, TheModulatedAllpassReadsInsideItsRingAtItsLongestDelay)
{
    qvFxLib_DattoroReverb_Main::ModulatedAllpass allpass;
    WaveShapeTable<128> top;
    // A wave that is 1 everywhere holds the modulation at its peak, so updateDelay has to ask for
    // its longest delay.
    top.fill ([] (float) { return 1.0f; });
    allpass.wave = &top;
    // A length of 688 / 44100 seconds at 44100 Hz comes to 688 samples, which the next line
    // asserts.
    allpass.resize (44100.0, 688.0f / 44100.0f);
    ASSERT_EQ (allpass.length, 688);

    // The ring holds 1 to 688, so the value read shows which slots were read.
    for (int i = 0; i < allpass.length; ++i)
        allpass.ring[(size_t) i] = (float) (i + 1);

    // The wave at its top asks for the whole ring.
    allpass.countdown = 0;
    allpass.updateDelay();
    // The delay must lie between length - 1 and length, so the read never reaches outside the
    // ring.
    EXPECT_GE (allpass.delay, allpass.length - 1);
    EXPECT_LE (allpass.delay, allpass.length);

    // At the write position 0 and a delay of the whole ring, the read is the sample about to be
    // overwritten and its neighbour the ring's last sample: both inside the ring.
    allpass.write = 0;
    allpass.delay = allpass.length;
    allpass.c = 0.25f;
    allpass.countdown = 100;
    const auto y = allpass.process (0.0f, 0.0f);

    // The read is c times the slot at the write position plus the ring's last slot: 0.25 × 1 + 688
    // = 688.25. Then w = 481.775 and y = 688.25 - 337.2425 = 351.0075.
    const auto a = 0.25f * 1.0f + 688.0f;
    const auto w = a * 0.7f;
    EXPECT_FLOAT_EQ (y, a - w * 0.7f);
}

TEST (qvFxLib_DattoroReverb_Main, ControlsMapAsTheirCurvesSay)
{
    FxUnitRig rig (createFxUnit (fxReverb), 44100.0, 256);
    auto& reverb = unitOf<qvFxLib_DattoroReverb_Main> (rig);

    reverb.setParameter (qvFx_FxUnitBase::param2, 0.0f);
    // The decay knob runs from 0.28 at its bottom to 0.995 at its top.
    EXPECT_FLOAT_EQ (reverb.getDecayTarget(), 0.28f);
    reverb.setParameter (qvFx_FxUnitBase::param2, 1.0f);
    EXPECT_FLOAT_EQ (reverb.getDecayTarget(), 0.995f);

    reverb.setParameter (qvFx_FxUnitBase::param3, 0.0f);
    // The damping target is mapped back to hertz through × 5400 + 400. Knob 0 gives 5800 Hz and
    // knob 1 gives 400 Hz, so the target falls from 1 to 0 as the knob rises.
    EXPECT_NEAR (reverb.getDampingTarget() * 5400.0f + 400.0f, 5800.0f, 1.0f);
    reverb.setParameter (qvFx_FxUnitBase::param3, 1.0f);
    EXPECT_NEAR (reverb.getDampingTarget() * 5400.0f + 400.0f, 400.0f, 0.01f);

    // The pre-delay ramps once per block over floor (0.0005 fs) blocks: half a second at the top.
    reverb.setParameter (qvFx_FxUnitBase::param1, 1.0f);
    // The ramp takes floor (0.0005 × 44100) = 22 blocks, so 30 blocks of 256 samples let it
    // finish.
    auto audio = noiseBuffer (256 * 30);
    rig.run (audio, 256);
    // The expected count is 0.5 × curveExp20 (1) × 44100, truncated. The next line checks that
    // this lands within one sample of 22050.
    EXPECT_EQ (reverb.getPreDelaySamples(), (int) (0.5f * curveExp20 (1.0f) * 44100.0f));
    EXPECT_NEAR (reverb.getPreDelaySamples(), 22050, 1);
}

TEST (qvFxLib_DattoroReverb_Main, OneChannelReverberatesOnBoth)
{
    FxUnitRig rig (createFxUnit (fxReverb), 44100.0, 256);
    auto audio = noiseBuffer (44100);
    // The right channel is silenced, so whatever it carries afterwards comes from the left input
    // through the reverb.
    audio.clear (1, 0, audio.getNumSamples());
    rig.run (audio, 256);

    // Both levels are measured over the second half-second, once the tail has built up.
    EXPECT_GT (audio.getRMSLevel (1, 22050, 22050), 0.3f * audio.getRMSLevel (0, 22050, 22050));
}

TEST (QvFxLib_FormantFilter, KnobsPickVowelsAndCharactersInFifths)
{
    QvFxLib_FormantFilter formant;
    // Five steps of 0.2 each. A knob exactly at 0.2 still picks 0, and 0.2005 picks 1. Both 0.99
    // and 1.0 stay at index 4, with no sixth index.
    const std::pair<float, int> cases[] { { 0.0f, 0 }, { 0.2f, 0 }, { 0.2005f, 1 }, { 0.5f, 2 }, { 0.99f, 4 }, { 1.0f, 4 } };

    for (const auto& [v, expected] : cases)
    {
        formant.setParameter (qvFx_FxUnitBase::param1, v);
        formant.setParameter (qvFx_FxUnitBase::param3, v);
        EXPECT_EQ (formant.getVowel(), expected) << v;
        EXPECT_EQ (formant.getCharacter(), expected) << v;
    }

    EXPECT_EQ (QvFxLib_FormantFilter::formantHz (2, 4, 0), 1030.0f);
    EXPECT_EQ (QvFxLib_FormantFilter::formantHz (3, 1, 1), 640.0f);
    EXPECT_EQ (QvFxLib_FormantFilter::formantDb (3, 2), -43.0f);
}

TEST (QvFxLib_FormantFilter, TheWetOutputFadesInOverBlocksAfterAReset)
{
    // A reset starts the level at 0 towards 1.5 over floor (0.001 fs) blocks, whatever their size.
    for (const auto blockSize : { 32, 512 })
    {
        // The rig is prepared for blocks of up to 512 samples and then run at 32 or 512.
        FxUnitRig rig (createFxUnit (fxFormant), 44100.0, 512);
        // The fade lasts floor (0.001 × 44100) = 44 blocks, the same count at either block size.
        const auto steps = 44;
        std::vector<float> peaks;
        auto audio = noiseBuffer (blockSize * (steps + 20));
        rig.run (audio, blockSize);

        // The fade's last block reaches the full level: the blocks after it keep their level.
        const auto early = audio.getRMSLevel (0, 2 * blockSize, blockSize);
        // Block 2 lies early in the fade, and block 54 lies ten blocks past its end.
        const auto late = audio.getRMSLevel (0, (steps + 10) * blockSize, blockSize);
        EXPECT_LT (early, 0.3f * late) << blockSize;
    }
}

TEST (qvFxLib_FreqShifter, ShiftKnobMapsOntoTenToThreeHundredHertz)
{
    qvFxLib_FreqShifter shifter;
    // At 0.5 the knob gives sqrt (10 × 300) ≈ 54.772 Hz, the geometric mean of the two ends. This
    // fits a mapping of 10 × 30^v.
    const std::pair<float, float> cases[] { { 0.0f, 10.0f }, { 0.5f, 54.772f }, { 1.0f, 300.0f } };

    for (const auto& [v, hz] : cases)
    {
        shifter.setParameter (qvFx_FxUnitBase::param1, v);
        EXPECT_NEAR (shifter.getShiftTarget(), hz, 0.01f) << v;
    }
}

TEST (qvFxLib_FreqShifter, TheFeedbackKnobChangesNothing)
{
    juce::AudioBuffer<float> outputs[2];

    for (int which = 0; which < 2; ++which)
    {
        FxUnitRig rig (createFxUnit (fxFreqShifter), 44100.0, 256);
        rig.unit->setParameter (qvFx_FxUnitBase::param2, which == 0 ? 0.0f : 1.0f);
        outputs[which] = noiseBuffer (8192);
        rig.run (outputs[which], 256);
    }

    // Only channel 0 is compared, sample for sample and exactly. Any audible effect of param2
    // there fails the test.
    for (int i = 0; i < 8192; ++i)
        ASSERT_EQ (outputs[0].getSample (0, i), outputs[1].getSample (0, i));
}

TEST (QvFxLib_Comp, DetectsTheLargerSignedSampleOfThePair)
{
    // Threshold -40 dB (0.01); L = -0.9, R = 0.1: the detector sees 0.1, so the gain settles at
    // (0.1 / 0.01)^-0.875, not at (0.9 / 0.01)^-0.875.
    FxUnitRig rig (createFxUnit (fxCompressor), 44100.0, 256);
    rig.unit->setParameter (qvFx_FxUnitBase::param1, 0.0f);
    rig.unit->setParameter (qvFx_FxUnitBase::param2, 0.0f);

    juce::AudioBuffer<float> audio (2, 44100);
    juce::FloatVectorOperations::fill (audio.getWritePointer (0), -0.9f, audio.getNumSamples());
    juce::FloatVectorOperations::fill (audio.getWritePointer (1), 0.1f, audio.getNumSamples());
    rig.run (audio, 256);

    // (0.1 / 0.01)^-0.875 = 10^-0.875 ≈ 0.1334, so after one second the left channel ends near
    // -0.120 and the right near 0.0133.
    const auto gain = std::pow (0.1f / 0.01f, -0.875f);
    // Both channels get the gain taken from the right channel's sample, so the gain is shared
    // between them.
    EXPECT_NEAR (audio.getSample (0, 44099), -0.9f * gain, 1.0e-5f);
    EXPECT_NEAR (audio.getSample (1, 44099), 0.1f * gain, 1.0e-5f);
}

TEST (QvFxLib_Comp, BelowTheThresholdTheGainIsExactlyOne)
{
    // The unit starts at +6 dB: anything quieter passes untouched.
    FxUnitRig rig (createFxUnit (fxCompressor), 44100.0, 256);
    auto audio = noiseBuffer (8192, 3, 0.9f);
    const auto input = audio;
    rig.run (audio, 256);

    // Only the second half is checked, and for exact equality, not a tolerance.
    for (int i = 4096; i < 8192; ++i)
        ASSERT_EQ (audio.getSample (0, i), input.getSample (0, i));

    // 0.01 s at 44100 Hz is 441 samples, which is the divisor in the expected exponent.
    EXPECT_NEAR (QvFxLib_Comp::timeCoefficient (0.01f, 44100.0), std::exp (-1.0023935f / 441.0f), 1.0e-7f);
}

TEST (QvFxLib_Gate, IsSilentUntilItsThresholdKnobMoves)
{
    FxUnitRig rig (createFxUnit (fxGate), 44100.0, 256);
    // +6 dB is about 1.995 in gain, above any sample of the noise that follows.
    EXPECT_NEAR (unitOf<QvFxLib_Gate> (rig).getThreshold(), juce::Decibels::decibelsToGain (6.0f), 1.0e-6f);

    auto audio = noiseBuffer (8192, 3, 0.99f);
    rig.run (audio, 256);
    // The gate never opens, so even the peak of channel 0 must be exactly zero and the gate must
    // end closed.
    EXPECT_EQ (audio.getMagnitude (0, 8192), 0.0f);
    EXPECT_EQ (unitOf<QvFxLib_Gate> (rig).getState(), QvFxLib_Gate::closed);
}

TEST (QvFxLib_EnvShaper, NeutralKnobsPassTheSignalAndTheFourthKnobDoesNothing)
{
    FxUnitRig rig (createFxUnit (fxEnvShaper), 44100.0, 256);
    auto& shaper = unitOf<QvFxLib_EnvShaper> (rig);
    shaper.setParameter (qvFx_FxUnitBase::param1, 0.0f);
    shaper.setParameter (qvFx_FxUnitBase::param3, 0.0f);
    shaper.setParameter (qvFx_FxUnitBase::param4, 0.9f);
    // With param1 and param3 at 0, both amounts sit at 0.5, the neutral setting. param4 at 0.9
    // must leave them there.
    EXPECT_FLOAT_EQ (shaper.getAttackAmount(), 0.5f);
    EXPECT_FLOAT_EQ (shaper.getSustainAmount(), 0.5f);

    // Prepared again, the knobs' glides start where the knobs stand.
    shaper.prepare ({ 44100.0, 256, 2 });

    auto audio = noiseBuffer (8192);
    const auto input = audio;
    rig.run (audio, 256);

    // Both channels must match the input exactly over the second half, once the glides have
    // settled.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 4096; i < 8192; ++i)
            ASSERT_EQ (audio.getSample (ch, i), input.getSample (ch, i));

    // Cut mode: the attack knob at 1 reaches 0.005, the sustain knob 0.1.
    shaper.setParameter (qvFx_FxUnitBase::button1, 1.0f);
    shaper.setParameter (qvFx_FxUnitBase::button2, 1.0f);
    shaper.setParameter (qvFx_FxUnitBase::param1, 1.0f);
    shaper.setParameter (qvFx_FxUnitBase::param2, 1.0f);
    // Once both buttons are set, the attack amount follows param1 and the sustain amount follows
    // param2.
    EXPECT_NEAR (shaper.getAttackAmount(), 0.005f, 1.0e-6f);
    EXPECT_NEAR (shaper.getSustainAmount(), 0.1f, 1.0e-6f);
}

TEST (qvFxLib_Clipper, TheCurveStaysWithinItsLimitsForAnyInput)
{
    // Each of the three h values is swept over about 292,000 inputs from -2000 to 2000. Every
    // output must be finite and within [-1, 1].
    for (const auto h : { 0.1f, 0.5f, 0.99f })
        for (float x = -2000.0f; x <= 2000.0f; x += 0.0137f)
        {
            const auto y = qvFxLib_Clipper::clipCurve (x, h);
            ASSERT_TRUE (std::isfinite (y) && y >= -1.0f && y <= 1.0f) << x << " " << h;
        }

    // Small inputs: gain about 2.7 at the smallest input scale.
    EXPECT_NEAR (qvFxLib_Clipper::clipCurve (0.001f, 0.1f) / 0.001f, 2.7f, 0.1f);

    // Beyond |x h| = 8 the unreduced sines already hold the curve at its limit.
    using Fast = juce::dsp::FastMathApproximations;
    const auto pi = juce::MathConstants<float>::pi;

    // At o ≥ 8, c = 1.5 exp (-256) is practically zero. The curve is rebuilt from the same fast
    // sine and exp, clamped, and must agree exactly. The check at -o shows that the curve is odd.
    for (float o = 8.0f; o < 40.0f; o += 0.01f)
    {
        const auto c = 1.5f * Fast::exp (-4.0f * o * o);
        const auto y = 0.5f * (Fast::sin (9.0f * pi * o) + 0.7f * ((1.0f - c) * std::atan (3.0f * o) + c * Fast::sin (8.0f * pi * o)));
        ASSERT_EQ (juce::jlimit (-1.0f, 1.0f, y), qvFxLib_Clipper::clipCurve (o, 1.0f)) << o;
        ASSERT_EQ (juce::jlimit (-1.0f, 1.0f, -y), qvFxLib_Clipper::clipCurve (-o, 1.0f)) << o;
    }
}

TEST (qvFxLib_Overdrive, TheSmallestDriveIsAboutUnityGain)
{
    FxUnitRig rig (createFxUnit (fxOverdrive), 44100.0, 256);
    rig.unit->setParameter (qvFx_FxUnitBase::param1, 0.0f);
    rig.unit->setParameter (qvFx_FxUnitBase::param2, 0.0f);
    rig.unit->setParameter (qvFx_FxUnitBase::param3, 1.0f);
    rig.unit->setParameter (qvFx_FxUnitBase::param4, 1.0f);

    juce::AudioBuffer<float> audio (2, 44100);

    for (int i = 0; i < audio.getNumSamples(); ++i)
        for (int ch = 0; ch < 2; ++ch)
            audio.setSample (ch, i, 0.01f * (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * i / 44100.0));

    const auto input = audio;
    rig.run (audio, 256);
    // RMS is taken over the second half-second. Output over input must come to 1.016 ± 0.003.
    EXPECT_NEAR (audio.getRMSLevel (0, 22050, 22050) / input.getRMSLevel (0, 22050, 22050), 1.016f, 0.003f);
}

TEST (qvFxLib_BitCrusher, KnobsMapOntoModesBitsAndRatesOntoHolds)
{
    qvFxLib_BitCrusher crusher;
    // The modes come in quarters. 0.25 still picks mode 0, just above it picks mode 1, and 1.0
    // picks mode 3.
    const std::pair<float, int> modes[] { { 0.0f, 0 }, { 0.25f, 0 }, { 0.2507f, 1 }, { 0.6f, 2 }, { 1.0f, 3 } };

    for (const auto& [v, mode] : modes)
    {
        crusher.setParameter (qvFx_FxUnitBase::param1, v);
        EXPECT_EQ (crusher.getMode(), mode) << v;
    }

    crusher.setParameter (qvFx_FxUnitBase::param2, 0.0f);
    EXPECT_EQ (crusher.getBits(), 2);
    crusher.setParameter (qvFx_FxUnitBase::param2, 1.0f);
    EXPECT_EQ (crusher.getBits(), 14);

    // The expected holds match max (1, floor (rate / 44100)). For example, 96000 / 44100 ≈ 2.18
    // gives 2, and 22050 is raised to 1.
    const std::pair<double, int> holds[] { { 22050.0, 1 }, { 44100.0, 1 }, { 48000.0, 1 }, { 88200.0, 2 }, { 96000.0, 2 }, { 176400.0, 4 }, { 192000.0, 4 } };

    for (const auto& [rate, hold] : holds)
    {
        crusher.prepare ({ rate, 64, 2 });
        EXPECT_EQ (crusher.getDecimation(), hold) << rate;
    }
}

TEST (qvFxLib_BitCrusher, PlainModeSilencesTheQuietestInputs)
{
    // Below 0.01 the plain mode gives exactly 0, and the drive and tone pair keep silence silent.
    FxUnitRig rig (createFxUnit (fxBitCrusher), 44100.0, 256);
    auto audio = noiseBuffer (4096, 3, 0.0099f);
    rig.run (audio, 256);
    // Exact zero is required on channel 0, so no bias or rounding may survive the crusher and its
    // tone pair.
    EXPECT_EQ (audio.getMagnitude (0, 4096), 0.0f);
}

TEST (EffectUnitsTwo, ASwitchBackSetsTheSharedFiltersAfterTheRampsHaveEnded)
{
    // The reverb's damping and output filters and the saturation units' tone pair live in the slot;
    // once their knob ramps have ended, a switch away and back (reset) must still set them before use.
    for (const auto type : { fxReverb, fxOverdrive, fxClipper })
    {
        // outputs[0] comes from a run whose slot filters keep the coefficients set during
        // settling. outputs[1] comes from a run where they were overwritten before the reset.
        juce::AudioBuffer<float> outputs[2];

        for (int which = 0; which < 2; ++which)
        {
            FxUnitRig rig (createFxUnit (type), 44100.0, 256);
            // param3 at 0.3 and then 200 blocks of noise let every knob ramp end before the
            // switch.
            rig.unit->setParameter (qvFx_FxUnitBase::param3, 0.3f);
            auto settle = noiseBuffer (256 * 200, 5);
            rig.run (settle, 256);

            // Another type ran meanwhile and left its coefficients.
            if (which == 1)
            {
                for (auto& f : rig.toneFilterPair)
                    f.setFirstOrderHighPass (44100.0, 5000.0f);

                for (auto& f : rig.filterBank)
                    f.setFirstOrderLowPass (44100.0, 100.0f);
            }

            // The filter states are cleared in both runs, so only the coefficients could differ
            // between them.
            for (auto& f : rig.toneFilterPair)
                f.reset();

            for (auto& f : rig.filterBank)
                f.reset();

            // This reset stands for the switch back. It must write fresh coefficients into both
            // the tone pair and the filter bank.
            rig.unit->reset();
            outputs[which] = noiseBuffer (8192, 12);
            rig.run (outputs[which], 256);
        }

        // Exact equality on both channels holds only if the reset rewrote every coefficient that
        // was scrambled above.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < outputs[0].getNumSamples(); ++i)
                ASSERT_EQ (outputs[1].getSample (ch, i), outputs[0].getSample (ch, i)) << "type " << type << " ch " << ch << " i " << i;
    }
}
