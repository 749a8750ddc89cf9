/*
 * Runs a 3 s fractional delay line per channel in one of four kinds. The plain echo sets the right
 * time by a ratio. The ping-pong crosses its repeats between channels, with an optional band-pass.
 * The reverse kind feeds windowed, backward-played segments from the slot's second memory into the
 * line. The multi-tap reads four taps shaped by pattern and pan tables. The setters store times in
 * seconds; each block, fillTimes writes and glides both channel times in workBlock, and the kind's
 * run method reads them per sample. prepare must run before process.
 */
#include "qvFxLib_MultiTypeDelay.h"
#include "FxDelaySync.h"
#include "shared_dsp/ValueCurves.h"

// Marks which of the four taps sound in each of the twelve patterns when spread is off; param2
// picks the row as (int) (12 v).
const float qvFxLib_MultiTypeDelay::tapGainTable[numTapModes][4] {
    { 1, 0, 0, 0 }, { 0, 1, 0, 0 }, { 0, 0, 1, 0 }, { 0, 0, 0, 1 }, { 1, 1, 0, 0 }, { 0, 1, 1, 0 },
    { 0, 0, 1, 1 }, { 1, 0, 1, 0 }, { 0, 1, 0, 1 }, { 1, 1, 1, 0 }, { 0, 1, 1, 1 }, { 1, 1, 1, 1 },
};

// Positions from 0 (left) to 1 (right) of the taps that sound; 0 also marks a silent tap, which with
// spread on sounds on the left.
const float qvFxLib_MultiTypeDelay::tapPanTable[numTapModes][4] {
    { 0.5f, 0, 0, 0 }, { 0, 0.5f, 0, 0 }, { 0, 0, 0.5f, 0 }, { 0, 0, 0, 0.5f },
    { 0.2f, 0.8f, 0, 0 }, { 0, 0.2f, 0.8f, 0 }, { 0, 0, 0.2f, 0.8f }, { 0.2f, 0, 0.8f, 0 },
    { 0, 0.2f, 0, 0.8f }, { 0.2f, 0.5f, 0.8f, 0 }, { 0, 0.2f, 0.5f, 0.8f }, { 0.2f, 0.4f, 0.6f, 0.8f },
};

namespace
{
constexpr float tapFractions[4] { 0.25f, 0.5f, 0.75f, 1.0f };
constexpr double lineSeconds = 3.0;
// Caps the silence counter so that long quiet runs cannot overflow it.
constexpr int silenceRunCap = 1 << 30;
} // namespace

qvFxLib_MultiTypeDelay::qvFxLib_MultiTypeDelay (int kindNumber)
    : qvFxLib_DelayFxBase ({ lineSeconds, kindNumber == reverse ? lineSeconds : 0.0 }),
      kind (juce::jlimit ((int) simple, (int) multiTap, kindNumber))
{
    if (kind == reverse)
    {
        for (int i = 0; i < 128; ++i)
            reverseWindow[(size_t) i] = std::abs (std::sin (juce::MathConstants<float>::pi * (float) i / 63.0f));

        reverseWindow[128] = 0.0f;
    }

    if (kind == multiTap)
        applyTapPattern();
}

float qvFxLib_MultiTypeDelay::lowestTime() const noexcept
{
    // The shortest unsynced first time for each kind, in seconds.
    switch (kind)
    {
        case reverse:  return 0.1f;
        case multiTap: return 0.08f;
        default:       return 0.03f;
    }
}

void qvFxLib_MultiTypeDelay::setTime (float control, int which, float lowest, bool dipInput) noexcept
{
    const auto sync = which == 0 ? syncTime1 : syncTime2;
    auto& seconds = which == 0 ? timeSeconds1 : timeSeconds2;
    (which == 0 ? timeControl1 : timeControl2) = control;

    if (sync)
        seconds = juce::jlimit (0.01f, 2.0f, fxDelaySyncSeconds (control, fxUnitTempo));
    else
        seconds = curveExp20 (control) * (1.0f - lowest) + lowest;

    if (dipInput)
        duckGain.setTargetValue (0.7f);
}

void qvFxLib_MultiTypeDelay::setBpm (float bpm) noexcept
{
    fxUnitTempo = bpm;

    // Synced times follow the tempo; they glide there like any time change, without the dip that a
    // turned knob gets, so a tempo ramp does not hold the input down.
    if (syncTime1)
        setTime (timeControl1, 0, lowestTime(), false);

    // Only the ping-pong uses a second time.
    if (syncTime2 && kind == pingPong)
        setTime (timeControl2, 1, 0.03f, false);
}

void qvFxLib_MultiTypeDelay::applyTapPattern() noexcept
{
    for (int t = 0; t < 4; ++t)
    {
        auto& tap = taps[(size_t) t];

        if (spread)
        {
            // Spread pans each tap at equal power: p = 0.5 gives 0.707 on each side, and p = 0.2
            // gives 0.894 left and 0.447 right.
            const auto p = tapPanTable[tapMode][t];
            tap.gainLeft.setTargetValue (std::sqrt (1.0f - p));
            tap.gainRight.setTargetValue (std::sqrt (p));
        }
        else
        {
            // Without spread, a tap sounds at full level on both sides or not at all.
            tap.gainLeft.setTargetValue (tapGainTable[tapMode][t]);
            tap.gainRight.setTargetValue (tapGainTable[tapMode][t]);
        }
    }
}

void qvFxLib_MultiTypeDelay::setParameter (int localIndex, float value) noexcept
{
    const auto on = value > 0.0f;

    switch (localIndex)
    {
        case param1:
            setTime (value, 0, lowestTime(), true);
            break;

        case param2:
            if (kind == pingPong)
                setTime (value, 1, 0.03f, true);
            else if (kind == multiTap)
            {
                // Truncating 12 v picks the pattern: v = 0.5 gives row 6 (taps 3 and 4), and v = 1
                // would give 12, which is clamped to 11.
                tapMode = juce::jlimit (0, numTapModes - 1, (int) (12.0f * value));
                applyTapPattern();
            }
            else
                stereoOffset = 0.7f + 0.6f * value;
            break;

        case param3:
            // Feedback runs from 0.01 at v = 0 to 1.03 at v = 1.
            feedbackGain.setTargetValue (1.02f * value + 0.01f);
            break;

        case param4:
            if (kind == pingPong)
                bandCentre.setTargetValue (value);
            else
                cutoffControl.set (value);
            break;

        case button1:
            syncTime1 = on;
            // Switching sync recomputes the time from the stored control at once, with the input
            // dip.
            setTime (timeControl1, 0, lowestTime(), true);
            break;

        case button2:
            if (kind == pingPong)
            {
                syncTime2 = on;
                setTime (timeControl2, 1, 0.03f, true);
            }
            else if (kind == multiTap)
            {
                // The tap levels follow the spread at once, so the pattern sounds the same whichever of
                // the two controls was set last (a state load sends the knob before the button).
                spread = on;
                applyTapPattern();
            }
            break;

        case button4:
            if (kind == pingPong)
                bandPassOn = on;
            else
                highPassMode = on;
            break;

        default:
            break;
    }
}

void qvFxLib_MultiTypeDelay::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    const auto rate = rateOf (spec);
    fs = (float) rate;

    cutoffControl.prepare (rate);
    bandPassShare.reset (stepsFor (rate, 0.005));
    // The band-pass share lands on the button's state without a glide.
    bandPassShare.setCurrentAndTargetValue (bandPassOn ? 1.0f : 0.0f);
    feedbackGain.reset (stepsFor (rate, 1.0e-4));
    bandCentre.reset (stepsFor (rate, 4.0e-5));
    duckGain.reset (stepsFor (rate, 0.001));

    if (kind == pingPong)
    {
        bandPass.setGlideTime (0.5f);
        bandPass.setSampleRate (rate);
        bandPass.setCoefficients (1000.0f, 0.5f);
        bandPass.reset();
    }

    timeSmoother.setup (rate, 0.7f);

    // The ring spans the whole borrowed view: 3 s at this rate.
    setDelayLength (spec.numChannels == 2 && numLineChannels == 2, juce::jmax (0, (int) (rate * lineSeconds)));

    // workBlock holds the two channel times, and in the ping-pong also the band-pass copy. process
    // never handles more samples than it holds.
    workBlock.setSize (2, (int) juce::jmax (spec.maximumBlockSize, (juce::uint32) 1));

    if (kind == multiTap)
        for (auto& tap : taps)
        {
            tap.gainLeft.reset (stepsFor (rate, 5.0e-4));
            tap.gainRight.reset (stepsFor (rate, 5.0e-4));
        }

    reset();
}

void qvFxLib_MultiTypeDelay::reset() noexcept
{
    timeSmoother.reset();
    allpassState = {};
    // -1 is never a valid time, so every read recomputes its split delay on its next sample.
    cachedTime = { -1.0f, -1.0f };
    bandPass.reset();

    for (auto& tap : taps)
    {
        tap.output = {};
        tap.cachedTime = { -1.0f, -1.0f };
    }

    // Feedback restarts from 0 and glides back to its target, so repeats after a reset build up
    // from no feedback over the ramp.
    const auto feedback = feedbackGain.getTargetValue();
    feedbackGain.setCurrentAndTargetValue (0.0f);
    feedbackGain.setTargetValue (feedback);
}

void qvFxLib_MultiTypeDelay::clearDelayMemory() noexcept
{
    qvFxLib_DelayFxBase::clearDelayMemory();

    // The reads' all-pass states hold the line's last samples too.
    allpassState = {};

    for (auto& tap : taps)
        tap.output = {};

    // A cleared segment store starts a new segment, so that the store is written from its start again.
    secondFresh = -1;
    reversePosition = 0;
}

void qvFxLib_MultiTypeDelay::fillTimes (int n) noexcept
{
    // Channel 1's time is the first time times stereoOffset, or for the ping-pong the sum of both
    // times kept 3 samples inside the ring. With a 144000-sample ring at 48 kHz, that cap is about
    // 2.99994 s.
    float second = timeSeconds1 * stereoOffset;

    if (kind == pingPong)
        second = juce::jmin (timeSeconds1 + timeSeconds2, (float) (delayLength - 3) / fs);

    // Each channel is filled with its target time; timeSmoother then turns the block into a glide
    // from its state toward those targets.
    juce::FloatVectorOperations::fill (workBlock.getWritePointer (0), timeSeconds1, n);
    juce::FloatVectorOperations::fill (workBlock.getWritePointer (1), second, n);

    // Once the glide has arrived (within a nanosecond) the times stand still and need no smoothing.
    auto& state = timeSmoother.state;

    if (std::abs (state[0] - (double) timeSeconds1) < 1.0e-9 && std::abs (state[1] - (double) second) < 1.0e-9)
    {
        // Setting the state exactly on the targets lets later blocks match the cached times and
        // skip splitDelay.
        state = { (double) timeSeconds1, (double) second };
        return;
    }

    timeSmoother.process (juce::dsp::AudioBlock<float> (workBlock).getSubBlock (0, (size_t) n), n);
}

void qvFxLib_MultiTypeDelay::process (const juce::dsp::ProcessContextReplacing<float>& context, FxSlotResources& slot) noexcept
{
    const auto& block = context.getOutputBlock();
    const auto n = juce::jmin ((int) block.getNumSamples(), workBlock.getNumSamples());
    const auto channels = juce::jmin ((int) block.getNumChannels(), numLineChannels, 2);

    if (n <= 0)
        return;

    // The input dip, the feedback and the tap levels step once per block, moving sample by sample
    // within it.
    const auto duck = nextRampSpan (duckGain);

    // Once the dip has arrived its target returns to 1, so a turned knob gives one dip down to 0.7
    // and back.
    if (! duckGain.isSmoothing() && duckGain.getTargetValue() != 1.0f)
        duckGain.setTargetValue (1.0f);

    slot.unitGainA.setGainLinear (0.5f);
    slot.unitGainA.process (context);

    if (hasLine() && channels > 0)
    {
        fillTimes (n);

        switch (kind)
        {
            case pingPong: runPingPong (block, channels, n, duck); break;
            case reverse:  runReverse (block, channels, n, duck); break;
            case multiTap: runMultiTap (block, channels, n, duck); break;
            default:       runSimple (block, channels, n, duck); break;
        }

        advanceFresh (n);
    }
    else
    {
        block.clear();
    }

    flushToZero (allpassState);

    // The ping-pong has no tone pair, and the other kinds filter only a two-channel block.
    if (kind != pingPong)
    {
        setTonePair (slot.toneFilterPair, fs, cutoffControl.next (blockRampSteps), highPassMode, { 40.0f, 40.0f, 2000.0f, 14000.0f, 100.0f, 14000.0f });

        if (block.getNumChannels() == 2)
            FxIirFilter::processCascade (slot.toneFilterPair, block, n);
    }

    // The output gain is 2.9 for the ping-pong with band-pass on, 2.7 for the reverse and 2.1
    // otherwise. The dry signal is then added to the wet signal rather than crossfaded with it.
    slot.unitGainB.setGainLinear (bandPassOn && kind == pingPong ? 2.9f : kind == reverse ? 2.7f : 2.1f);
    slot.unitGainB.process (context);

    addDryToWet (block, slot.wetMix, slot.dryBlock);
}

void qvFxLib_MultiTypeDelay::runSimple (const juce::dsp::AudioBlock<float>& block, int channels, int n, BlockRampSpan duck) noexcept
{
    const auto fb = nextRampSpan (feedbackGain);
    float* x[2] { block.getChannelPointer (0), channels > 1 ? block.getChannelPointer (1) : nullptr };
    const float* times[2] { workBlock.getReadPointer (0), workBlock.getReadPointer (1) };

    // The channels are independent; running them side by side lets their reads overlap.
    for (int i = 0; i < n; ++i)
    {
        const auto fbNow = fb.at (i, n), duckNow = duck.at (i, n);

        for (int c = 0; c < channels; ++c)
        {
            const auto t = times[c][i];

            // A time unchanged since the last sample reuses its split delay, so steady times skip
            // splitDelay.
            if (t != cachedTime[(size_t) c])
            {
                cachedTime[(size_t) c] = t;
                // E.g. 0.5 s at 48 kHz is 24000 samples: whole 24000, coefficient 1.
                splitDelay (t * fs, delaySamples[(size_t) c], allpassCoefficient[(size_t) c]);
            }

            const auto y = readAllpassInterpolated (c, delaySamples[(size_t) c], allpassCoefficient[(size_t) c],
                                                    allpassState[(size_t) c], freshSamples + i);
            // The dip scales both input and feedback on their way into the line; the output read
            // is not scaled.
            write (c, (saturate (fbNow * y) + x[c][i]) * duckNow);
            x[c][i] = y;
        }
    }
}

void qvFxLib_MultiTypeDelay::runPingPong (const juce::dsp::AudioBlock<float>& block, int channels, int n, BlockRampSpan duck) noexcept
{
    const auto fb = nextRampSpan (feedbackGain);
    float y[2] {};

    for (int i = 0; i < n; ++i)
    {
        const auto fbNow = fb.at (i, n), duckNow = duck.at (i, n);

        for (int c = 0; c < channels; ++c)
        {
            const auto t = workBlock.getSample (c, i);

            if (t != cachedTime[(size_t) c])
            {
                cachedTime[(size_t) c] = t;
                splitDelay (t * fs, delaySamples[(size_t) c], allpassCoefficient[(size_t) c]);
            }

            // Both channels are read before either is written, because each channel's write needs
            // the other channel's read.
            y[c] = readAllpassInterpolated (c, delaySamples[(size_t) c], allpassCoefficient[(size_t) c],
                                            allpassState[(size_t) c], freshSamples + i);
        }

        // Each channel's repeats feed the other one, so the echoes cross from side to side.
        if (channels == 2)
        {
            auto* left = block.getChannelPointer (0);
            auto* right = block.getChannelPointer (1);
            write (0, (left[i] + saturate (fbNow * y[1])) * duckNow);
            write (1, (right[i] + saturate (fbNow * y[0])) * duckNow);
            left[i] = y[0];
            right[i] = y[1];
        }
        else
        {
            // A mono block feeds its repeats back into its own line.
            auto* x = block.getChannelPointer (0);
            write (0, (x[i] + saturate (fbNow * y[0])) * duckNow);
            x[i] = y[0];
        }
    }

    // Switched on or off, the band-pass crosses with the plain repeats over the mix's time rather than
    // replacing them at once; the block's times are no longer needed, so their buffer holds the copy.
    bandPassShare.setTargetValue (bandPassOn ? 1.0f : 0.0f);

    // While the band-pass is fully off it is not run, and its state stays as it was last left.
    if (bandPassShare.getCurrentValue() == 0.0f && ! bandPassShare.isSmoothing())
        return;

    // The centre moves once per block, mapped from 0..1 onto 130..2800 Hz by the log curve.
    const auto centre = curveLogRange (nextRampValue (bandCentre), 130.0f, 2800.0f);
    const auto wet = block.getSubBlock (0, (size_t) n);

    if (! bandPassShare.isSmoothing())
    {
        // Fully on, the filter works in place on the output.
        bandPass.process (wet, centre, 0.5f, n);
        return;
    }

    auto filtered = juce::dsp::AudioBlock<float> (workBlock).getSubsetChannelBlock (0, (size_t) channels).getSubBlock (0, (size_t) n);
    filtered.copyFrom (wet);
    bandPass.process (filtered, centre, 0.5f, n);

    for (int i = 0; i < n; ++i)
    {
        // The share glides per sample from the old state to the new one, crossfading the plain and
        // filtered repeats.
        const auto share = bandPassShare.getNextValue();

        for (int c = 0; c < channels; ++c)
        {
            auto& y = block.getChannelPointer ((size_t) c)[i];
            y += (filtered.getChannelPointer ((size_t) c)[i] - y) * share;
        }
    }
}

void qvFxLib_MultiTypeDelay::runReverse (const juce::dsp::AudioBlock<float>& block, int channels, int n, BlockRampSpan duck) noexcept
{
    const auto fb = nextRampSpan (feedbackGain);
    const auto* input0 = block.getChannelPointer (0);
    // Silence is judged by channel 0's largest sample value in the block being below 3e-6 in
    // magnitude.
    const auto loudest = juce::FloatVectorOperations::findMaximum (input0, n);
    auto restart = false;

    if (std::abs (loudest) < 3.0e-6f)
    {
        reverseSilence = juce::jmin (reverseSilence + n, silenceRunCap);
    }
    else
    {
        // Sound after more than half a second of quiet restarts the segment at position 0, so the
        // reversal lines up with the new sound.
        restart = reverseSilence > (int) fs / 2;
        reverseSilence = 0;
    }

    // The segment is the first time in samples, kept inside the store: 0.5 s at 48 kHz gives
    // 24000, so positions run 0..24000.
    const auto segment = juce::jlimit (1, juce::jmax (1, secondSamples - 1), (int) std::floor (timeSeconds1 * fs));
    const auto inverse = 1.0f / (float) segment;
    const auto hasStore = secondSamples > 1;

    for (int i = 0; i < n; ++i)
    {
        if (reversePosition > segment || restart)
        {
            reversePosition = 0;
            restart = false;
        }

        // x maps the position onto the window's 127 steps: halfway through a 24000-sample segment,
        // x is 63.5, index 63 and f 0.5.
        const auto x = (float) reversePosition * inverse * 127.0f;
        const auto index = juce::jmin ((int) x, 127);
        const auto f = x - (float) index;
        const auto w = f * reverseWindow[(size_t) index] + (1.0f - f) * reverseWindow[(size_t) index + 1];
        const auto mirrored = segment - reversePosition;
        // secondFresh is the highest store position written since the last clear.
        secondFresh = juce::jmax (secondFresh, reversePosition);

        float reversed[2] {};
        const auto fbNow = fb.at (i, n), duckNow = duck.at (i, n);

        for (int c = 0; c < channels; ++c)
        {
            auto* store = secondLine[(size_t) c];

            if (! hasStore || store == nullptr)
                continue;

            // The store takes the input after the 0.5 input gain.
            store[reversePosition] = block.getChannelPointer ((size_t) c)[i];
            // The read mirrors the write position, so over a segment the store plays backwards.
            // Positions above secondFresh have not been written since the clear and read as 0.
            reversed[c] = mirrored <= secondFresh ? w * store[mirrored] : 0.0f;
        }

        for (int c = 0; c < channels; ++c)
        {
            const auto t = workBlock.getSample (c, i);

            if (t != cachedTime[(size_t) c])
            {
                cachedTime[(size_t) c] = t;
                splitDelay (t * fs, delaySamples[(size_t) c], allpassCoefficient[(size_t) c]);
            }

            const auto y = readAllpassInterpolated (c, delaySamples[(size_t) c], allpassCoefficient[(size_t) c],
                                                    allpassState[(size_t) c], freshSamples + i);
            // The line takes only the windowed reversed signal and the feedback; the direct input
            // never enters it.
            write (c, (saturate (fbNow * y) + reversed[c]) * duckNow);
            block.getChannelPointer ((size_t) c)[i] = y;
        }

        ++reversePosition;
    }
}

float qvFxLib_MultiTypeDelay::readTap (int tap, int channel, float seconds, int fresh) noexcept
{
    auto& record = taps[(size_t) tap];
    const auto c = (size_t) channel;

    // Each tap caches its time per channel like the plain reads, and record.output is the tap's
    // all-pass state.
    if (record.cachedTime[c] != seconds)
    {
        record.cachedTime[c] = seconds;
        splitDelay (fs * seconds, record.wholeDelay[c], record.coefficient[c]);
    }

    return readAllpassInterpolated (channel, record.wholeDelay[c], record.coefficient[c], record.output[c], fresh);
}

void qvFxLib_MultiTypeDelay::runMultiTap (const juce::dsp::AudioBlock<float>& block, int channels, int n, BlockRampSpan duck) noexcept
{
    const auto fb = nextRampSpan (feedbackGain);
    BlockRampSpan gains[2][4];

    for (int t = 0; t < 4; ++t)
    {
        gains[0][t] = nextRampSpan (taps[(size_t) t].gainLeft);
        gains[1][t] = nextRampSpan (taps[(size_t) t].gainRight);
    }

    // With spread on and a stereo block, each channel's feedback goes into the other channel's
    // line.
    const auto crossed = spread && channels == 2;

    for (int i = 0; i < n; ++i)
    {
        float sum[2] {}, feedback[2] {};
        const auto fbNow = fb.at (i, n), duckNow = duck.at (i, n);

        for (int c = 0; c < channels; ++c)
        {
            // The multi-tap time is clamped to 0.001..1 s before the tap fractions are taken.
            const auto s = juce::jlimit (0.001f, 1.0f, workBlock.getSample (c, i));
            const auto fresh = freshSamples + i;
            const auto o3 = readTap (3, c, s, fresh);
            const auto o2 = readTap (2, c, tapFractions[2] * s, fresh);
            const auto o1 = readTap (1, c, tapFractions[1] * s, fresh);
            const auto o0 = readTap (0, c, tapFractions[0] * s, fresh);
            const auto* tapGain = gains[c];
            const float g[4] { tapGain[0].at (i, n), tapGain[1].at (i, n), tapGain[2].at (i, n), tapGain[3].at (i, n) };
            sum[c] = g[3] * o3 + (g[0] * o0 + g[1] * o1 + g[2] * o2);

            // Only the longest tap feeds back, before its level.
            feedback[c] = saturate (o3 * fbNow * duckNow);
        }

        for (int c = 0; c < channels; ++c)
        {
            auto* x = block.getChannelPointer ((size_t) c);
            write (c, duckNow * (x[i] + feedback[crossed ? 1 - c : c]));
            // The weighted tap sum replaces the input only after the write has used it.
            x[i] = sum[c];
        }
    }
}
