/*
 * Shifts each channel's spectrum by the oscillator frequency. In each block, process renders one
 * cosine/sine pair shared by all channels and runs every channel through both fixed all-pass
 * chains. It multiplies the chain outputs by that pair, combines them, then applies the slot's
 * second gain stage and dry/wet mix. prepare sizes the oscillator buffer to the largest block, and
 * process handles at most that many samples. Chain states are kept per channel, while the phase is
 * shared.
 */
#include "qvFxLib_FreqShifter.h"
#include "shared_dsp/ValueCurves.h"

namespace
{
// Zeroes a state that has decayed to 1e-8 or below, so silence does not leave the chains running
// on vanishing values.
void flush (float& s) noexcept
{
    if (std::abs (s) <= 1.0e-8f)
        s = 0.0f;
}
} // namespace

qvFxLib_FreqShifter::qvFxLib_FreqShifter()
{
    // Chain A and chain B differ in phase by close to 90 degrees over the audio band.
    chainA = { { { 0.94657f, -1.94632f }, { 0.06338f, -0.83774f } } };
    chainB = { { { -0.260502f, 0.02569f }, { 0.870686f, -1.8685f } } };

    const auto twoPi = juce::MathConstants<float>::twoPi;
    cosine.fill ([twoPi] (float t) { return std::cos (twoPi * (2.0f * t - 1.0f)); });
    // cos (θ - π/2) equals sin θ, so this table is the cosine table a quarter cycle later.
    sine.fill ([twoPi] (float t) { return std::cos (twoPi * (2.0f * t - 1.0f - 0.25f)); });

    oscillator.setSize (2, 512);
    shift.reset (stepsFor (44100.0, 0.0004));
}

void qvFxLib_FreqShifter::setParameter (int localIndex, float v) noexcept
{
    switch (localIndex)
    {
        case param1: shift.setTargetValue (curveLogRange (v, 10.0f, 300.0f)); break;
        // The gain is 16 v² dB: v = 0.5 gives 4 dB (about 1.58x) and v = 1 gives 16 dB. The value
        // is never negative, so the -100 dB floor never applies.
        case param3: gain = juce::Decibels::decibelsToGain (16.0f * v * v, -100.0f); break;
        default: break;
    }
}

void qvFxLib_FreqShifter::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    spec.sampleRate = rateOf (spec);
    oscillator.setSize (2, (int) juce::jmax (spec.maximumBlockSize, (juce::uint32) 1));
    shift.reset (stepsFor (spec.sampleRate, 0.0004));
    reset();
}

void qvFxLib_FreqShifter::reset() noexcept
{
    oscillator.clear();
    stateA = {};
    stateB = {};
}

void qvFxLib_FreqShifter::renderOscillator (int n) noexcept
{
    // The shift moves once per block: its next ramp value divided by the rate is the phase step
    // for every sample of the block, e.g. 100 Hz at 48 kHz gives about 0.00208.
    const auto increment = (float) ((double) nextRampValue (shift) / spec.sampleRate);
    auto* cosOut = oscillator.getWritePointer (0);
    auto* sinOut = oscillator.getWritePointer (1);
    auto p = phase;

    for (int i = 0; i < n; ++i)
    {
        p += increment;

        // A step below 1, which holds whenever the shift is below the sample rate, needs only one
        // subtraction to stay in 0..1.
        if (p >= 1.0f)
            p -= 1.0f;

        // The tables span [-1, 1]; the phase 0..1 reads their upper half.
        const auto x = 0.5f * p + 0.5f;
        cosOut[i] = cosine.lookup (x);
        sinOut[i] = sine.lookup (x);
    }

    phase = p;
}

void qvFxLib_FreqShifter::process (const juce::dsp::ProcessContextReplacing<float>& context, FxSlotResources& slot) noexcept
{
    const auto& block = context.getOutputBlock();
    const auto n = juce::jmin ((int) block.getNumSamples(), oscillator.getNumSamples());
    const auto channels = juce::jmin ((int) block.getNumChannels(), maxChannels);

    if (n <= 0 || channels <= 0)
        return;

    renderOscillator (n);
    const auto* cosIn = oscillator.getReadPointer (0);
    const auto* sinIn = oscillator.getReadPointer (1);

    for (int ch = 0; ch < channels; ++ch)
    {
        auto* data = block.getChannelPointer ((size_t) ch);
        auto& sa = stateA[(size_t) ch];
        auto& sb = stateB[(size_t) ch];
        // The states are copied to locals for the loop and written back after it, so each
        // channel's chains continue where its last block ended.
        auto a0 = sa[0][0], a1 = sa[0][1], a2 = sa[1][0], a3 = sa[1][1];
        auto b0 = sb[0][0], b1 = sb[0][1], b2 = sb[1][0], b3 = sb[1][1];

        for (int i = 0; i < n; ++i)
        {
            const auto x = data[i];
            const auto a = chainA[1].process (chainA[0].process (x, a0, a1), a2, a3) * cosIn[i];
            const auto b = chainB[1].process (chainB[0].process (x, b0, b1), b2, b3) * sinIn[i];
            // With a = A cos and b = B sin, this equals 1.05 a + 0.35 b.
            data[i] = 0.7f * ((a + b) + 0.5f * (a - b));
        }

        sa = { { { a0, a1 }, { a2, a3 } } };
        sb = { { { b0, b1 }, { b2, b3 } } };

        for (auto* chain : { &sa, &sb })
            for (auto& section : *chain)
                for (auto& s : section)
                    flush (s);
    }

    slot.unitGainB.setGainLinear (gain);
    slot.unitGainB.process (context);

    mixDryWet (block, slot.wetMix, slot.dryMix, slot.dryBlock);
}
