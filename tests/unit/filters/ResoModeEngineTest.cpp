// The resonator's building blocks against their formulas: the LFOs' tempo table, song-position lock, phase
// offset, rate glide and sample-and-hold; the envelope follower's times and gain; the bands' glide times;
// and the mode's stereo spread after a prepare in the middle of a spread ramp.
#include "FilterModeRig.h"
#include "support/FilterLaws.h"
#include "filters/EnvelopeFollower.h"
#include "filters/QvTarvex_FilterModeEngine_Reso.h"
#include "filters/ResoBandFilter.h"
#include "filters/ResoLfo.h"
#include "shared_dsp/ValueCurves.h"

using namespace qvtest;

namespace
{
constexpr float upWave = 2.0f;    // "Up": the phase itself
constexpr float sinWave = 0.0f;   // "Sin": the raised bell, 0 at phase 0 and 1 at 0.5
constexpr float rndWave = 7.0f;   // "Rnd": sample and hold

ResoLfo preparedLfo (double rate, int maxBlock = 512)
{
    ResoLfo lfo;
    lfo.prepare ({ rate, (juce::uint32) maxBlock, 2 });
    return lfo;
}

std::vector<float> render (ResoLfo& lfo, int n)
{
    std::vector<float> out ((size_t) n);
    lfo.render (out.data(), n);
    return out;
}
} // namespace

TEST (ResoLfo, TempoTableRunsFastestFirst)
{
    struct Row { int index; float hz; };

    // At 120 bpm; the dotted factor is 0.67, not 2/3.
    for (const auto r : { Row { 12, 2.0f }, Row { 18, 0.5f }, Row { 19, 0.375f }, Row { 26, 0.03125f }, Row { 2, 21.44f },
                          Row { 0, 32.0f }, Row { 1, 24.0f }, Row { 25, 0.0625f } })
        EXPECT_NEAR (resoLfoSyncRateHz (r.index, 120.0f), r.hz, 1.0e-4f * r.hz) << r.index;

    EXPECT_EQ (resoLfoSyncRateHz (-1, 120.0f), 0.0f);
    EXPECT_EQ (resoLfoSyncRateHz (27, 120.0f), 0.0f);
    EXPECT_NEAR (resoLfoSyncRateHz (12, 60.0f), 1.0f, 1.0e-6f);
    EXPECT_DOUBLE_EQ (resoLfoCyclesPerQuarter (12), 1.0);
    EXPECT_DOUBLE_EQ (resoLfoCyclesPerQuarter (9), 2.0);
    EXPECT_DOUBLE_EQ (resoLfoCyclesPerQuarter (0), 16.0);
}

TEST (ResoLfo, SyncedPhaseComesFromTheSongPosition)
{
    struct Case { int index; float ppq; double phase; };

    const Case cases[] = {
        { 12, 0.25f, 0.25 }, { 12, 2.5f, 0.5 }, { 9, 0.25f, 0.5 }, { 15, 3.0f, 0.5 },
        // An hour and a half into a song at "1/64" the phase is still that of the position the host gave.
        { 0, 10000.3f, 16.0 * (double) 10000.3f - std::floor (16.0 * (double) 10000.3f) },
    };

    for (const auto& c : cases)
    {
        auto lfo = preparedLfo (48000.0);
        lfo.setWave (upWave);
        lfo.setSyncIndex (c.index);
        lfo.setSync (true);
        lfo.syncToPpq (c.ppq);
        EXPECT_NEAR (lfo.getPhase(), c.phase, 1.0e-6) << c.index << " at " << c.ppq;
        EXPECT_NEAR (render (lfo, 1)[0], c.phase, 1.0e-5) << c.index << " at " << c.ppq;
    }

    // Free running, the position changes nothing.
    auto free = preparedLfo (48000.0);
    free.setRate (3.0f);
    render (free, 1000);
    const auto before = free.getPhase();
    free.syncToPpq (2.25f);
    EXPECT_EQ (free.getPhase(), before);
}

TEST (ResoLfo, PhaseOffsetShiftsOnlyASyncedLfo)
{
    for (const auto synced : { true, false })
    {
        auto lfo = preparedLfo (48000.0);
        lfo.setWave (upWave);
        lfo.setSyncIndex (12);
        lfo.setRate (2.0f);
        lfo.setSync (synced);
        lfo.setPhaseOffset (0.25f);
        lfo.reset();
        const auto out = render (lfo, 4800);

        // "Up" reads the phase, 2 cycles a second: 0.2 cycles after 4800 samples at 48 kHz.
        EXPECT_NEAR (out[0], synced ? 0.25f : 0.0f, 1.0e-5f);
        EXPECT_NEAR (out[4799], (synced ? 0.25f : 0.0f) + 4799.0f * 2.0f / 48000.0f, 1.0e-4f);
    }
}

TEST (ResoLfo, ATempoChangeGlidesTheSyncedRateWithinAMillisecond)
{
    constexpr double rate = 48000.0;
    auto lfo = preparedLfo (rate);
    lfo.setWave (upWave);
    lfo.setSyncIndex (12);
    lfo.setSync (true);
    lfo.setBpm (120.0f);
    lfo.reset();
    render (lfo, 100);

    lfo.setBpm (60.0f);
    EXPECT_FLOAT_EQ (lfo.getTargetRate(), 1.0f);

    // The ramp takes floor (48000 x 0.001) = 48 samples; after it the phase moves 1 / 48000 per sample.
    auto out = render (lfo, 60);
    EXPECT_GT (out[1] - out[0], 1.5f / 48000.0f);
    EXPECT_NEAR (out[59] - out[58], 1.0f / 48000.0f, 1.0e-6f);

    // A free LFO keeps its rate.
    auto free = preparedLfo (rate);
    free.setRate (0.5f);
    free.setBpm (200.0f);
    EXPECT_FLOAT_EQ (free.getTargetRate(), 0.5f);
}

TEST (ResoLfo, WavesComeFromTheirTables)
{
    auto lfo = preparedLfo (48000.0);
    lfo.setWave (sinWave);
    lfo.setRate (1.0f);
    lfo.reset();
    const auto out = render (lfo, 48000);
    EXPECT_NEAR (out[0], 0.0f, 1.0e-6f);
    EXPECT_NEAR (out[24000], 1.0f, 1.0e-3f);
    EXPECT_NEAR (out[12000], 0.46f - 0.5f * std::cos (juce::MathConstants<float>::halfPi)
                                 + 0.04f * std::cos (juce::MathConstants<float>::pi), 2.0e-3f);
}

TEST (ResoLfo, SampleAndHoldChangesOnlyAtTheEndOfAWrappingBlock)
{
    auto lfo = preparedLfo (48000.0);
    lfo.setWave (rndWave);
    lfo.setRate (100.0f);   // a cycle every 480 samples
    lfo.reset();

    // Before the first wrap the held value is 0.
    auto first = render (lfo, 400);
    EXPECT_TRUE (std::all_of (first.begin(), first.end(), [] (float x) { return x == 0.0f; }));

    float held = 0.0f;
    int changes = 0;

    for (int block = 0; block < 40; ++block)
    {
        const auto phaseBefore = lfo.getPhase();
        const auto out = render (lfo, 100);
        const auto wrapped = lfo.getPhase() < phaseBefore;

        EXPECT_TRUE (std::all_of (out.begin(), out.end(), [&out] (float x) { return x == out[0]; }));
        EXPECT_GE (out[0], 0.0f);
        EXPECT_LT (out[0], 1.0f);

        if (! wrapped)
        {
            EXPECT_EQ (out[0], held) << block;
        }

        changes += out[0] != held ? 1 : 0;
        held = out[0];
    }

    EXPECT_GE (changes, 7);
}

TEST (EnvelopeFollower, TimesFollowTheirCurves)
{
    struct Case { float value; float attack, release; };

    for (const auto c : { Case { 0.0f, 0.03f, 0.08f }, Case { 0.5f, 0.0519f, 0.2481f }, Case { 1.0f, 0.15f, 1.0f } })
    {
        EXPECT_NEAR (EnvelopeFollower::attackSeconds (c.value), c.attack, 1.0e-4f);
        EXPECT_NEAR (EnvelopeFollower::releaseSeconds (c.value), c.release, 1.0e-4f);
    }
}

TEST (EnvelopeFollower, PrepareRecomputesTheTimesForTheNewRate)
{
    // The coefficients are first computed at 44.1 kHz; a later prepare must keep the times in seconds.
    for (const auto rate : { 48000.0, 96000.0, 22050.0 })
    {
        EnvelopeFollower follower;
        follower.setAttack (0.3f);
        follower.setRelease (0.8f);
        follower.updateTimeCoefficient (0);
        follower.updateTimeCoefficient (1);
        follower.prepare ({ rate, 512, 2 });

        EXPECT_FLOAT_EQ (follower.getAttackCoefficient(),
                         std::exp ((float) (-1.0 / ((double) EnvelopeFollower::attackSeconds (0.3f) * rate)))) << rate;
        EXPECT_FLOAT_EQ (follower.getReleaseCoefficient(),
                         std::exp ((float) (-1.0 / ((double) EnvelopeFollower::releaseSeconds (0.8f) * rate)))) << rate;
    }
}

TEST (EnvelopeFollower, FollowsTheRectifiedSumWithItsGain)
{
    constexpr double rate = 44100.0;
    constexpr int block = 256;

    struct Case { int channels; float gainValue; };

    for (const auto c : { Case { 2, 0.0f }, Case { 2, 1.0f }, Case { 1, 0.5f } })
    {
        EnvelopeFollower follower;
        follower.setGain (c.gainValue);
        follower.prepare ({ rate, (juce::uint32) block, 2 });

        juce::AudioBuffer<float> input (c.channels, block);

        for (int ch = 0; ch < c.channels; ++ch)
            juce::FloatVectorOperations::fill (input.getWritePointer (ch), ch == 0 ? -0.3f : 0.1f, block);

        std::vector<float> out ((size_t) block);

        for (int k = 0; k < 200; ++k)
            follower.process (out.data(), juce::dsp::AudioBlock<const float> (input), block);

        // 0.707 x |left + right| (or of the one channel), at 0 to +2 dB. The follower's float state stops
        // short of its target where a step would no longer change it.
        const auto level = 0.707f * (c.channels == 2 ? 0.2f : 0.3f);
        EXPECT_NEAR (out.back(), level * std::pow (10.0f, 2.0f * c.gainValue / 20.0f), 2.0e-4f * level) << c.channels;
    }
}

TEST (ResoBandFilter, GlideTimesFollowTheSmoothingKnob)
{
    EXPECT_FLOAT_EQ (ResoBandFilter::glideTimeFor (0.0f), 0.00825f);
    EXPECT_FLOAT_EQ (ResoBandFilter::glideTimeFor (0.5f), 0.033f);
    EXPECT_NEAR (ResoBandFilter::glideTimeFor (1.0f), 0.528f, 1.0e-6f);
    EXPECT_NEAR (ResoBandFilter::glideTimeFor (0.25f), 0.020625f, 1.0e-7f);
}

TEST (ResoModeEngine, SpreadHoldsItsGainsAcrossAPrepareInTheMiddleOfItsRamp)
{
    // BP2 and BP3 at different centres, fully spread: at BP2's centre the left channel carries
    // sqrt (0.99) and the right sqrt (0.01) of it (BP1 far below adds a little to both).
    constexpr double rate = 48000.0;
    FilterModeRig rig (std::make_unique<QvTarvex_FilterModeEngine_Reso>(), "reso_", rate, 256);
    rig.set ("reso_bp1", 0.1f);
    rig.set ("reso_bp2", 0.5f);
    rig.set ("reso_bp3", 0.8f);
    rig.set ("reso_reso", 0.95f);
    rig.set ("reso_sprd", 1.0f);

    auto quiet = constantSignal (5 * 256, 0.0f);
    rig.run (quiet, 256);

    // The host prepares again, five blocks into a ramp of 43.
    rig.mode->prepare ({ rate, 256, 2 });

    const auto hz = 2.0 * curveLogRange (0.5f, 32.0f, 18000.0f);
    juce::AudioBuffer<float> tone (2, (int) rate);

    for (int i = 0; i < tone.getNumSamples(); ++i)
        for (int ch = 0; ch < 2; ++ch)
            tone.setSample (ch, i, 0.01f * (float) std::sin (juce::MathConstants<double>::twoPi * hz * i / rate));

    rig.run (tone, 256);
    const auto half = tone.getNumSamples() / 2;
    const auto ratio = tone.getRMSLevel (0, half, half) / tone.getRMSLevel (1, half, half);

    EXPECT_NEAR (ratio, tabulatedSqrt (0.99) / tabulatedSqrt (0.01), 0.5);
}
