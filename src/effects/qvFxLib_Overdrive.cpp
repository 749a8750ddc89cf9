/*
 * Runs the overdrive one block at a time. The drive knob sets a ramp target, and process drives
 * the block along that ramp's span across the block. Then it runs the slot's tone pair, applies
 * the level through the slot's output gain, and crossfades the result with the dry copy.
 */
#include "qvFxLib_Overdrive.h"
#include "shared_dsp/SineDrive.h"

qvFxLib_Overdrive::qvFxLib_Overdrive()
{
    // Until prepare runs, the ramp assumes 44.1 kHz: floor (44100 x 0.0004) = 17 steps, taken once
    // per block.
    drive.reset (stepsFor (44100.0, 0.0004));
}

void qvFxLib_Overdrive::setParameter (int localIndex, float v) noexcept
{
    switch (localIndex)
    {
        // Drive is 1 + 29 x v^1.3, so knob 0 gives 1, knob 1 gives 30 and knob 0.5 gives about
        // 12.8. Negative knobs clamp to 0.
        case param1: drive.setTargetValue (1.0f + 29.0f * std::pow (juce::jmax (0.0f, v), 1.3f)); break;
        case param2: tone.setHighPass (v); break;
        case param3: tone.setLowPass (v); break;
        // For example, a knob of 0.25 gives a level of 0.5.
        case param4: level = std::sqrt (juce::jmax (0.0f, v)); break;
        default: break;
    }
}

void qvFxLib_Overdrive::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = rateOf (spec);
    maximumBlockSize = spec.maximumBlockSize;
    numChannels = spec.numChannels;
    drive.reset (stepsFor (sampleRate, 0.0004));
    tone.prepare (sampleRate);
}

void qvFxLib_Overdrive::process (const juce::dsp::ProcessContextReplacing<float>& context, FxSlotResources& slot) noexcept
{
    const auto& block = context.getOutputBlock();
    const auto n = (int) block.getNumSamples();

    if (n <= 0)
        return;

    applySineDrive (context, nextRampSpan (drive));

    // The pair's coefficients must be set for this block before the cascade reads them.
    tone.update (slot.toneFilterPair, blockRampSteps);
    FxIirFilter::processCascade (slot.toneFilterPair, block, n);

    slot.unitGainB.setGainLinear (level);
    slot.unitGainB.process (context);

    mixDryWet (block, slot.wetMix, slot.dryMix, slot.dryBlock);
}
