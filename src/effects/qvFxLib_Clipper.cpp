/*
 * Each sample goes through a fixed folding curve at an input scale ramped once per block, and then
 * through the slot's tone pair, the level gain, a fade-in and the dry/wet mix, in that order. The
 * fade starts again from 0 toward 1 on every prepare, and reset clears only the tone control.
 */
#include "qvFxLib_Clipper.h"
#include "shared_dsp/ValueCurves.h"

qvFxLib_Clipper::qvFxLib_Clipper()
{
    clip.reset (stepsFor (44100.0, 0.0004));
    fadeIn.reset (stepsFor (44100.0, 0.005));
}

void qvFxLib_Clipper::setParameter (int localIndex, float v) noexcept
{
    switch (localIndex)
    {
        case param1: clip.setTargetValue (0.1f + 0.89f * curveExp20 (v)); break;
        case param2: tone.setHighPass (v); break;
        case param3: tone.setLowPass (v); break;
        // The level in dB is 40 v^0.17 − 40: v = 1 gives 0 dB, v = 0.5 gives about −4.4 dB and v =
        // 0 gives −40 dB; the jmax keeps pow away from negative input.
        case param4: level = juce::Decibels::decibelsToGain (40.0f * std::pow (juce::jmax (0.0f, v), 0.17f) - 40.0f, -100.0f); break;
        default: break;
    }
}

void qvFxLib_Clipper::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = rateOf (spec);
    maximumBlockSize = spec.maximumBlockSize;
    numChannels = spec.numChannels;
    clip.reset (stepsFor (sampleRate, 0.0004));
    tone.prepare (sampleRate);

    fadeIn.reset (stepsFor (sampleRate, 0.005));
    // reset (steps) snaps the ramp to its target, so the current value is set to 0 after it, and
    // the fade then glides up to 1.
    fadeIn.setCurrentAndTargetValue (0.0f);
    fadeIn.setTargetValue (1.0f);
}

float qvFxLib_Clipper::clipCurve (float x, float h) noexcept
{
    using Fast = juce::dsp::FastMathApproximations;
    constexpr auto pi = juce::MathConstants<float>::pi;

    // Beyond |o| = 8 the unreduced sines alone hold the curve at its limits; stopping there keeps
    // their rational forms away from overflow for any input.
    const auto o = juce::jlimit (-8.0f, 8.0f, x * h);
    const auto c = 1.5f * Fast::exp (-4.0f * o * o);
    const auto p = Fast::sin (8.0f * pi * o);
    const auto q = Fast::sin (9.0f * pi * o);
    const auto a = std::atan (3.0f * o);
    // At o = 0 every term is zero, so silence stays silent; the Gaussian weight c gives the sine p
    // the centre and leaves the arctangent to govern further out.
    const auto y = 0.5f * (q + 0.7f * ((1.0f - c) * a + c * p));
    return juce::jlimit (-1.0f, 1.0f, y);
}

void qvFxLib_Clipper::process (const juce::dsp::ProcessContextReplacing<float>& context, FxSlotResources& slot) noexcept
{
    const auto& block = context.getOutputBlock();
    const auto n = (int) block.getNumSamples();

    if (n <= 0)
        return;

    // The clip level steps once per block, moving sample by sample within it.
    const auto h = nextRampSpan (clip);

    for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
    {
        auto* data = block.getChannelPointer (ch);

        for (int i = 0; i < n; ++i)
            data[i] = clipCurve (data[i], h.at (i, n));
    }

    tone.update (slot.toneFilterPair, blockRampSteps);
    FxIirFilter::processCascade (slot.toneFilterPair, block, n);

    slot.unitGainB.setGainLinear (level);
    slot.unitGainB.process (context);

    // The fade comes before the mix, so only the wet path ramps in.
    nextRampSpan (fadeIn).multiply (block);

    mixDryWet (block, slot.wetMix, slot.dryMix, slot.dryBlock);
}
