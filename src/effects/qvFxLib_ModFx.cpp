/*
 * Runs one LFO-modulated fractional delay line per channel, in the mode fixed at construction.
 * process halves the input, steps the depth, width and feedback ramps once per block and sets the
 * slot's shared feedback filters. A mode-specialised runLine then reads each delayed sample,
 * writes the input plus filtered feedback back to the line, and puts the delayed sample in the
 * block. Shelves or a tone pair follow, then a 3.1 gain and the dry/wet mix. prepare must run
 * before process, because it sizes the ring and turns the mode's delay seconds into samples.
 */
#include "qvFxLib_ModFx.h"

namespace
{
constexpr double lineSeconds = 0.2;

struct ModeConstants
{
    float minimumRate, maximumRate;
    float startFeedback;
    double delayScaleSeconds, delayOffsetSeconds;   // comb: the offset at a comb delay of 1
};

// Rows are indexed by Mode (chorus, flanger, comb). prepare multiplies the seconds by the rate, so
// at 48 kHz the flanger's scale is 720 samples and its offset 134.4.
constexpr ModeConstants modeConstants[3] {
    { 0.15f, 0.85f, 0.0f, 0.03, 0.007 },
    { 0.05f, 10.0f, 0.1f, 0.015, 0.0028 },
    { 0.05f, 20.0f, 0.0f, 0.001, 0.03 },
};
} // namespace

qvFxLib_ModFx::qvFxLib_ModFx (int modeNumber)
    : qvFxLib_DelayFxBase ({ lineSeconds, 0.0 }),
      mode (juce::jlimit ((int) chorus, (int) comb, modeNumber))
{
    const auto& constants = modeConstants[mode];
    minimumRate = constants.minimumRate;
    maximumRate = constants.maximumRate;
    // The flanger starts at 0.1 feedback without a glide; the chorus and comb start at 0.
    feedback.setCurrentAndTargetValue (constants.startFeedback);
    updateIncrement (fs);

    if (mode == comb)
        lfoTable.fill ([] (float x) { const auto v = 1.0f - 2.0f * std::abs (x - 0.5f); return v * v; });
    else
        lfoTable.fill (makeWaveShape (WaveShape::sin));
}

void qvFxLib_ModFx::setParameter (int localIndex, float v) noexcept
{
    switch (localIndex)
    {
        case param1:
            rateValue = v;
            updateIncrement (fs);
            break;

        case param2:
            // Depth is squared, so the lower half of the knob stays fine-grained: at v = 0.5 the
            // chorus gets 0.225, the flanger 0.2575 and the comb 0.3125.
            depth.setTargetValue (mode == chorus ? 0.1f + 0.5f * v * v
                                : mode == flanger ? 0.01f + 0.99f * v * v
                                                  : 0.1f + 0.85f * v * v);
            break;

        case param3:
            // Flanger feedback spans 0.1..0.93. The comb's delay control spans 0.008..1 and takes
            // effect through a crossing started in runLine, not here.
            if (mode == chorus)
                lowShelfValue.set (v);
            else if (mode == flanger)
                feedback.setTargetValue (0.1f + 0.83f * v);
            else
                combTarget = 0.008f + 0.992f * v;
            break;

        case param4:
            if (mode == chorus)
                highShelfValue.set (v);
            else if (mode == flanger)
                cutoffValue.set (v);
            else
                feedback.setTargetValue (0.55f + 0.445f * std::sqrt (juce::jmax (0.0f, v)));
            break;

        case button2:
            // A width of 0.5 puts the right LFO half a cycle from the left one in updateDelays; 0
            // keeps both channels in step.
            width.setTargetValue (v > 0.0f ? 0.5f : 0.0f);
            break;

        case button3:
            // Only exactly 0 keeps the flanger's feedback positive.
            polarityRamp.setTargetValue (v == 0.0f ? 1.0f : -1.0f);
            break;

        case button4:
            highPassMode = v > 0.0f;
            break;

        default:
            break;
    }
}

void qvFxLib_ModFx::setBpm (float bpm) noexcept
{
    fxUnitTempo = bpm;
    updateIncrement (fs);
}

void qvFxLib_ModFx::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    fs = rateOf (spec);
    updateIncrement (fs);

    const auto& constants = modeConstants[mode];
    delayScale = (float) (constants.delayScaleSeconds * fs);
    delayOffset = (float) (constants.delayOffsetSeconds * fs);

    // The crossing lasts lfoPeriod samples per ramp step. At 44.1 kHz, if stepsFor gives 88, that
    // is 352 samples, the member's default.
    combCrossingLength = juce::jmax (1, stepsFor (fs, 0.002) * lfoPeriod);

    for (auto* knob : { &cutoffValue, &lowShelfValue, &highShelfValue })
        knob->prepare (fs);
    polarityRamp.reset (stepsFor (fs, 0.005));
    // After prepare the polarity sits on its target at once instead of ramping there.
    polarity = polarityRamp.getTargetValue();
    depth.reset (stepsFor (fs, 0.005));
    width.reset (stepsFor (fs, 0.005));
    feedback.reset (stepsFor (fs, 0.00004));

    // A stereo ring needs both a two-channel spec and numLineChannels already at two. The length
    // is 0.2 s in samples, e.g. 9600 at 48 kHz.
    setDelayLength (spec.numChannels == 2 && numLineChannels == 2, (int) (fs * lineSeconds));
    reset();
}

void qvFxLib_ModFx::reset() noexcept
{
    allpassState = {};
    combSecond.state = {};
    // The comb jumps straight to its target and any running crossing is dropped. The delay memory
    // itself is left as it is.
    combNow = combNext = combTarget;
    combCrossingPosition = -1;
}

void qvFxLib_ModFx::clearDelayMemory() noexcept
{
    // The base clears the line through its counter. The all-pass states are cleared too, because
    // they still hold the line's earlier output.
    qvFxLib_DelayFxBase::clearDelayMemory();
    allpassState = {};
    combSecond.state = {};
}

void qvFxLib_ModFx::updateDelays (int channels, float depthNow, float widthNow) noexcept
{
    // The LFO values include the depth. The right channel reads the table at the phase plus the
    // width, wrapped back into 0..1.
    lfoLeft = lfoTable.lookup (phase) * depthNow;
    auto shifted = phase + widthNow;

    if (shifted >= 1.0f)
        shifted -= 1.0f;

    lfoRight = lfoTable.lookup (shifted) * depthNow;

    // The comb's offset scales with its delay control; the chorus and flanger have a fixed one.
    const auto offset = mode == comb ? combNow * delayOffset : delayOffset;

    // splitDelay clamps each delay into the ring. Example: a flanger at 48 kHz with LFO times
    // depth of 0.5 gives 0.5 x 720 + 134.4 = 494.4 samples, so whole 494 and coefficient 0.6.
    for (int c = 0; c < channels; ++c)
        splitDelay ((c == 0 ? lfoLeft : lfoRight) * delayScale + offset, integerDelay[(size_t) c], allpassCoefficient[(size_t) c]);

    // While a crossing runs, the second read follows the same LFO at the pending comb setting.
    if (combCrossingPosition >= 0)
        for (int c = 0; c < channels; ++c)
            splitDelay ((c == 0 ? lfoLeft : lfoRight) * delayScale + combNext * delayOffset,
                        combSecond.whole[(size_t) c], combSecond.coefficient[(size_t) c]);
}

void qvFxLib_ModFx::startCombCrossing (int channels, int fresh) noexcept
{
    // combNext is latched here, so a later change of combTarget waits for the next crossing.
    combNext = combTarget;
    combCrossingPosition = 0;

    for (int c = 0; c < channels; ++c)
    {
        const auto lfo = c == 0 ? lfoLeft : lfoRight;
        auto& whole = combSecond.whole[(size_t) c];
        auto& coefficient = combSecond.coefficient[(size_t) c];
        splitDelay (lfo * delayScale + combNext * delayOffset, whole, coefficient);

        // What the read would have given one sample ago.
        combSecond.state[(size_t) c] = readLinear (c, whole + 1, coefficient, fresh);
    }
}

template <int Mode>
float qvFxLib_ModFx::feedbackOf (float y, int channel, float fb, FxFilterBank& bank) const noexcept
{
    // The chorus ignores fb and feeds back a fixed -0.19 of its output through the high-pass. The
    // comb passes its feedback through the high-pass in slot c and then the low-pass in slot c +
    // 2.
    if constexpr (Mode == chorus)
        return bank[(size_t) channel].processSample (saturate (-0.19f * y), 0);
    else if constexpr (Mode == flanger)
        return bank[(size_t) channel].processSample (saturate (y * fb * polarity), 0);
    else
        return bank[(size_t) channel + 2].processSample (bank[(size_t) channel].processSample (saturate (y * fb), 0), 0);
}

template <int Mode>
void qvFxLib_ModFx::runLine (const juce::dsp::AudioBlock<float>& block, int channels, int n, BlockRampSpan fb,
                             BlockRampSpan depthSpan, BlockRampSpan widthSpan, FxFilterBank& bank) noexcept
{
    float* x[2] { block.getChannelPointer (0), channels > 1 ? block.getChannelPointer (1) : nullptr };

    for (int i = 0; i < n; ++i)
    {
        phase += increment;

        if (phase >= 1.0f)
            phase -= 1.0f;

        // lfoCountdown starts at 0, so the first sample after construction updates the delays at
        // once; after that, every lfoPeriod-th sample does. A comb crossing can start only on
        // these updates.
        if (--lfoCountdown < 1)
        {
            lfoCountdown = lfoPeriod;
            updateDelays (channels, depthSpan.at (i, n), widthSpan.at (i, n));

            if constexpr (Mode == comb)
                if (combCrossingPosition < 0 && combTarget != combNow)
                    startCombCrossing (channels, freshSamples + i);
        }

        const auto feedbackGain = fb.at (i, n);
        auto crossing = 0.0f;

        if constexpr (Mode == flanger)
            if (polarityRamp.isSmoothing())
                polarity = polarityRamp.getNextValue();

        if constexpr (Mode == comb)
            if (combCrossingPosition >= 0)
                crossing = 0.5f - 0.5f * std::cos (juce::MathConstants<float>::pi * (float) (combCrossingPosition + 1)
                                                   / (float) combCrossingLength);

        for (int c = 0; c < channels; ++c)
        {
            // The read comes before the write, so a delay of 1 is the sample written one step
            // earlier, never the one about to be written.
            auto y = readAllpassInterpolated (c, integerDelay[(size_t) c], allpassCoefficient[(size_t) c],
                                              allpassState[(size_t) c], freshSamples + i);

            if constexpr (Mode == comb)
            {
                if (combCrossingPosition >= 0)
                {
                    const auto second = readAllpassInterpolated (c, combSecond.whole[(size_t) c], combSecond.coefficient[(size_t) c],
                                                                 combSecond.state[(size_t) c], freshSamples + i);
                    y += (second - y) * crossing;
                }
            }

            // The line takes the filtered feedback plus the input, read from x before the delayed
            // sample overwrites it.
            write (c, feedbackOf<Mode> (y, c, feedbackGain, bank) + x[c][i]);
            x[c][i] = y;
        }

        // At the end of the crossing the second read takes over.
        if constexpr (Mode == comb)
        {
            if (combCrossingPosition >= 0 && ++combCrossingPosition >= combCrossingLength)
            {
                combCrossingPosition = -1;
                combNow = combNext;
                // Handing over the delay, coefficient and all-pass state makes the second read the
                // main one with no step in the output.
                integerDelay = combSecond.whole;
                allpassCoefficient = combSecond.coefficient;
                allpassState = combSecond.state;
            }
        }
    }
}

void qvFxLib_ModFx::process (const juce::dsp::ProcessContextReplacing<float>& context, FxSlotResources& slot) noexcept
{
    const auto& block = context.getOutputBlock();
    const auto n = (int) block.getNumSamples();
    // With numLineChannels at 0, channels is 0 and the block is cleared below.
    const auto channels = juce::jmin ((int) block.getNumChannels(), numLineChannels, 2);

    if (n <= 0)
        return;

    slot.unitGainA.setGainLinear (0.5f);
    slot.unitGainA.process (context);

    if (! polarityRamp.isSmoothing())
        polarity = polarityRamp.getTargetValue();

    // Depth, width and feedback step once per block, moving sample by sample within it.
    const auto depthSpan = nextRampSpan (depth);
    const auto widthSpan = nextRampSpan (width);
    // The chorus does not advance the feedback ramp; its feedback amount is fixed in feedbackOf.
    const auto fb = mode == chorus ? BlockRampSpan { 0.0f, 0.0f } : nextRampSpan (feedback);

    // The feedback filters are set on every block, so that they never run with the coefficients another
    // unit of the slot left in the shared bank.
    for (int c = 0; c < channels; ++c)
    {
        if (mode == comb)
        {
            slot.filterBank[(size_t) c].setFirstOrderHighPass (fs, 60.0f);
            slot.filterBank[(size_t) c + 2].setFirstOrderLowPass (fs, 8000.0f);
        }
        else
        {
            slot.filterBank[(size_t) c].setFirstOrderHighPass (fs, 150.0f);
        }
    }

    if (hasLine() && channels > 0)
    {
        switch (mode)
        {
            case chorus:  runLine<chorus> (block, channels, n, fb, depthSpan, widthSpan, slot.filterBank); break;
            case flanger: runLine<flanger> (block, channels, n, fb, depthSpan, widthSpan, slot.filterBank); break;
            default:      runLine<comb> (block, channels, n, fb, depthSpan, widthSpan, slot.filterBank); break;
        }

        // The fresh count advances only when the line actually ran.
        advanceFresh (n);
    }
    else
    {
        // Without a usable ring (delayLength of 3 or less) the wet signal is silence.
        block.clear();
    }

    // States are flushed once per block. Filter slots c + 2 are flushed in every mode, even when
    // only the comb uses them.
    flushToZero (allpassState);
    flushToZero (combSecond.state);

    for (int c = 0; c < channels; ++c)
        for (auto index : { c, c + 2 })
            slot.filterBank[(size_t) index].flushDenormals();

    // The flanger and comb leave the shelves flat, where they pass the signal unchanged.
    if (mode == chorus)
    {
        const auto lowGain = lowShelfValue.next (blockRampSteps), highGain = highShelfValue.next (blockRampSteps);
        // Shelf gains are 16 v - 8 dB: the default 0.5 is flat, 0 gives -8 dB and 1 gives +8 dB.
        slot.shelfPair[0].setLowShelf (fs, 800.0f, 0.71f, juce::Decibels::decibelsToGain (16.0f * lowGain - 8.0f, -100.0f));
        slot.shelfPair[1].setHighShelf (fs, 660.0f, 0.71f, juce::Decibels::decibelsToGain (16.0f * highGain - 8.0f, -100.0f));

        FxIirFilter::processCascade (slot.shelfPair, block, n);
    }

    if (mode == flanger)
    {
        setTonePair (slot.toneFilterPair, fs, cutoffValue.next (blockRampSteps), highPassMode, { 20.0f, 20.0f, 2000.0f, 14000.0f, 60.0f, 14000.0f });
        FxIirFilter::processCascade (slot.toneFilterPair, block, n);
    }

    slot.unitGainB.setGainLinear (3.1f);
    slot.unitGainB.process (context);

    mixDryWet (block, slot.wetMix, slot.dryMix, slot.dryBlock);
}
