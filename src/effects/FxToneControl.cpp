/*
 * Keeps the two tone knobs on per-block ramps and turns their values into corner frequencies for
 * the slot's high-pass and low-pass filters.
 */
#include "FxToneControl.h"
#include "shared_dsp/ValueCurves.h"

FxToneControl::FxToneControl (float highPassStart, float lowPassStart)
{
    for (auto* ramp : { &lowPass, &highPass })
        ramp->reset ((int) std::floor (44100.0 * 0.0004));

    highPass.setCurrentAndTargetValue (highPassStart);
    lowPass.setCurrentAndTargetValue (lowPassStart);
}

float FxToneControl::highPassHz (float knob) noexcept
{
    return curveLogRange (knob, 30.0f, 3000.0f);
}

float FxToneControl::lowPassHz (float knob) noexcept
{
    return curveLogRange (knob, 60.0f, 16000.0f);
}

void FxToneControl::prepare (double sampleRate) noexcept
{
    rate = sampleRate;

    // Both knobs run again from 0 to where they stand.
    for (auto* ramp : { &lowPass, &highPass })
    {
        const auto target = ramp->getTargetValue();
        // At 48 kHz this gives floor(19.2) = 19 steps.
        ramp->reset ((int) std::floor (rate * 0.0004));
        ramp->setCurrentAndTargetValue (0.0f);
        // A knob whose target is 0 equals the new current value, so its ramp does not run.
        ramp->setTargetValue (target);
    }

    needsBothFilters = true;
}

void FxToneControl::update (FxFilterPair& tone, int steps) noexcept
{
    // Redesigns only when needed, so an idle knob costs nothing per block.
    if (needsBothFilters || highPass.isSmoothing())
        tone[0].setFirstOrderHighPass (rate, highPassHz (nextBlockValue (highPass, steps)));

    if (needsBothFilters || lowPass.isSmoothing())
        tone[1].setFirstOrderLowPass (rate, lowPassHz (nextBlockValue (lowPass, steps)));

    needsBothFilters = false;
}
