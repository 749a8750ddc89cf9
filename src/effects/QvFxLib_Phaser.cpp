/*
 * Runs the phaser: each channel passes through three sections, each tuned from a squared-triangle
 * LFO, and the chain's output is fed back through the slot's 60 Hz high-pass and 8 kHz low-pass
 * into the next input sample. process halves the input, fills two LFO lanes (the right one offset
 * in phase when width is on), runs the chains, then applies the output gain and the dry/wet mix.
 * Depth, feedback and width move on ramps that step once per block. Sections retune only every
 * updatePeriod samples, on a countdown carried across blocks.
 */
#include "QvFxLib_Phaser.h"

namespace
{
// Each span is 99 times its base, so a section sweeps from its base at LFO 0 to 100 times its base
// at LFO 1 (33 Hz to 3300 Hz for the first).
constexpr float sectionBase[QvFxLib_Phaser::numSections] { 33.0f, 48.0f, 98.0f };
constexpr float sweepSpan[QvFxLib_Phaser::numSections] { 3267.0f, 4752.0f, 9702.0f };
constexpr float startFrequency[QvFxLib_Phaser::numSections] { 16.0f, 33.0f, 48.0f };

bool finite (float x) noexcept { return std::isfinite (x); }
} // namespace

void QvFxLib_Phaser::AllpassSection::setRate (float fs) noexcept
{
    sampleRate = fs;
    samplePeriod = 1.0f / fs;
    twiceRate = 2.0f * fs;
    halfPeriod = 0.5f / fs;
}

void QvFxLib_Phaser::AllpassSection::tune (float hz) noexcept
{
    frequency = hz;
    // twiceRate x halfPeriod is 1, so g is tan (pi x f / fs); at 44.1 kHz, 1102.5 Hz gives tan
    // (pi/40), about 0.0787. h depends on damping, so a damping change takes effect only after a
    // retune.
    g = std::tan (juce::MathConstants<float>::twoPi * frequency * halfPeriod) * twiceRate * halfPeriod;
    h = 1.0f / (1.0f + 2.0f * damping * g + g * g);
}

QvFxLib_Phaser::QvFxLib_Phaser()
{
    minimumRate = 0.03f;
    maximumRate = 10.0f;
    updateIncrement (44100.0);

    for (auto& chain : chains)
        for (int k = 0; k < numSections; ++k)
            chain[(size_t) k].tune (startFrequency[k]);

    // Squared triangle: 0 at phase 0 and 1, 1 at 0.5, 0.25 at 0.25 and 0.75.
    lfoTable.fill ([] (float x) { const auto v = 1.0f - 2.0f * std::abs (x - 0.5f); return v * v; });
    depth.setCurrentAndTargetValue (curveExp20 (0.5f));
    feedback.setCurrentAndTargetValue (0.48f);
    lfoBuffer.setSize (2, (int) spec.maximumBlockSize);
}

void QvFxLib_Phaser::setParameter (int localIndex, float v) noexcept
{
    switch (localIndex)
    {
        case param1:
            rateValue = v;
            // The 1000 Hz floor keeps the rate nonzero before prepare supplies one.
            updateIncrement (juce::jmax (spec.sampleRate, 1000.0));
            break;

        case param2: depth.setTargetValue (curveExp20 (0.1f + 0.899f * v)); break;
        case param3: feedback.setTargetValue (0.01f + 0.94f * v); break;
        case param4: gain = juce::Decibels::decibelsToGain (12.0f * v, -100.0f); break;
        case button2:
            // Width makes the right LFO lead by 0.49 of a cycle, reached through the widthOffset
            // ramp.
            width = v > 0.0f;
            widthOffset.setTargetValue (width ? 0.49f : 0.0f);
            break;
        default: break;
    }
}

void QvFxLib_Phaser::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    const auto fs = rateOf (spec);
    updateIncrement (fs);

    if (lfoBuffer.getNumSamples() != (int) spec.maximumBlockSize)
        lfoBuffer.setSize (2, (int) juce::jmax (spec.maximumBlockSize, (juce::uint32) 1));

    for (auto& chain : chains)
        for (auto& section : chain)
        {
            section.setRate ((float) fs);
            // Damping drops back to 0.5 and each section keeps its frequency but is retuned to the
            // new rate; the first LFO retune in runChains sets damping to 0.7.
            section.damping = 0.5f;
            section.tune (section.frequency);
            section.s1 = section.s2 = 0.0f;
        }

    depth.reset (stepsFor (fs, 0.00004));
    feedback.reset (stepsFor (fs, 0.00004));
    widthOffset.reset (stepsFor (fs, 0.005));
    reset();
}

void QvFxLib_Phaser::reset() noexcept
{
    for (auto& chain : chains)
        for (auto& section : chain)
            section.s1 = section.s2 = 0.0f;
}

int QvFxLib_Phaser::countdownAfter (int countdown, int steps) noexcept
{
    // Each step takes one off and starts again at 16 when it falls below 1.
    const auto first = juce::jmax (countdown, 1);
    // Example: countdown 5 with 10 steps. Five steps reach 0 and reload 16, and five more leave
    // 11, which is 16 - (10 - 5) % 16. A countdown of 0 behaves like 1.
    return steps < first ? first - steps : updatePeriod - (steps - first) % updatePeriod;
}

template <int Channels>
void QvFxLib_Phaser::runChains (float* const* data, int n, BlockRampSpan fb, FxFilterBank& bank) noexcept
{
    // The channels share one retuning countdown that runs on through the left block into the right
    // one; each channel here starts from where that countdown would stand, and both run side by side.
    int countdown[2] { updateCountdown, countdownAfter (updateCountdown, n) };
    const float* lfo[2] { lfoBuffer.getReadPointer (0), lfoBuffer.getReadPointer (1) };

    for (int c = 0; c < Channels; ++c)
        for (auto& section : chains[(size_t) c])
        {
            if (! finite (section.s1)) section.s1 = 0.0f;
            if (! finite (section.s2)) section.s2 = 0.0f;
        }

    for (int i = 0; i < n; ++i)
    {
        const auto feedbackGain = fb.at (i, n);

        for (int c = 0; c < Channels; ++c)
        {
            auto& chain = chains[(size_t) c];
            auto x = data[c][i] + feedbackState[(size_t) c];

            if (--countdown[c] < 1)
            {
                countdown[c] = updatePeriod;

                for (int k = 0; k < numSections; ++k)
                {
                    auto& section = chain[(size_t) k];
                    section.damping = 0.7f;
                    section.tune (sectionBase[k] + sweepSpan[k] * lfo[c][i]);
                }
            }

            for (auto& section : chain)
                x = section.process (x);

            // Feedback passes through filters c and c + 2 of the bank before it joins the next
            // input. The 1e-25 offset keeps the filter states out of denormal range.
            feedbackState[(size_t) c] = bank[(size_t) c + 2].processSample (bank[(size_t) c].processSample (x * feedbackGain + 1.0e-25f, 0), 0);
            data[c][i] = finite (x) ? x : 0.0f;
        }
    }

    // Stereo stores the count after 2n steps and mono after n, so the next block continues the
    // shared countdown.
    updateCountdown = countdown[Channels - 1];

    for (int c = 0; c < Channels; ++c)
    {
        auto& fbState = feedbackState[(size_t) c];

        if (std::abs (fbState) <= 1.0e-8f || ! finite (fbState))
            fbState = 0.0f;
    }

    for (auto& chain : chains)
        for (auto& section : chain)
        {
            if (! finite (section.s1)) section.s1 = 0.0f;
            if (! finite (section.s2)) section.s2 = 0.0f;
        }
}

void QvFxLib_Phaser::process (const juce::dsp::ProcessContextReplacing<float>& context, FxSlotResources& slot) noexcept
{
    const auto& block = context.getOutputBlock();
    // Only the first two channels are processed, and n never exceeds the LFO buffer.
    const auto n = juce::jmin ((int) block.getNumSamples(), lfoBuffer.getNumSamples());
    const auto channels = juce::jmin ((int) block.getNumChannels(), 2);
    const auto fs = rateOf (spec);

    if (n <= 0)
        return;

    // Set on every block, so the feedback never runs through coefficients another unit left in the bank.
    for (int c = 0; c < channels; ++c)
    {
        slot.filterBank[(size_t) c].setFirstOrderHighPass (fs, 60.0f);
        slot.filterBank[(size_t) c + 2].setFirstOrderLowPass (fs, 8000.0f);
    }

    // The input is halved here. The output gain below adds 2.1 to the knob's linear gain of 1 to
    // 3.98, so the overall gain runs from 1.55 to about 3.04.
    slot.unitGainA.setGainLinear (0.5f);
    slot.unitGainA.process (context);

    // Depth and feedback step once per block, moving sample by sample within it.
    const auto d = nextRampSpan (depth);

    // A non-finite increment is set to 0, so the LFO holds its phase.
    if (! std::isfinite (increment))
        increment = 0.0f;

    auto* left = lfoBuffer.getWritePointer (0);
    auto* right = lfoBuffer.getWritePointer (1);

    for (int i = 0; i < n; ++i)
    {
        phase += increment;

        if (phase >= 1.0f)
            phase -= 1.0f;

        // Until the branch below, the right lane holds only the raw phase. The branch then fills
        // it from the offset phase, or copies the left lane when the width ramp is at 0 at both
        // ends.
        right[i] = phase;
        left[i] = lfoTable.lookup (phase) * d.at (i, n);
    }

    const auto lead = nextRampSpan (widthOffset);

    if (lead.start > 0.0f || lead.end > 0.0f)
    {
        for (int i = 0; i < n; ++i)
        {
            auto shifted = right[i] + lead.at (i, n);

            if (shifted >= 1.0f)
                shifted -= 1.0f;

            right[i] = lfoTable.lookup (shifted) * d.at (i, n);
        }
    }
    else
    {
        juce::FloatVectorOperations::copy (right, left, n);
    }

    const auto fb = nextRampSpan (feedback);

    float* data[2] { block.getChannelPointer (0), channels > 1 ? block.getChannelPointer (1) : nullptr };

    if (channels == 2)
        runChains<2> (data, n, fb, slot.filterBank);
    else if (channels == 1)
        runChains<1> (data, n, fb, slot.filterBank);

    slot.unitGainB.setGainLinear (gain + 2.1f);
    slot.unitGainB.process (context);

    mixDryWet (block.getSubBlock (0, (size_t) n), slot.wetMix, slot.dryMix, slot.dryBlock);
}
