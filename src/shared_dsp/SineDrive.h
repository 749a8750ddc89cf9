#pragma once

#include "BlockRamp.h"

#include <juce_dsp/juce_dsp.h>

// The sine-shaped saturation shared by the filter modes and the bit crusher and overdrive effects:
// y = 2 f(0.5 k x) / f(clamp (k, 0.01, pi/2)) with k = drive x pi/10 and f the framework's fast sine.
// The fast sine is a sine only on -pi..pi and grows without bound outside it, so the argument is first
// wrapped into that range: the curve is unchanged wherever |0.5 k x| <= pi, and the output stays within
// +-2 / f(clamp (k, 0.01, pi/2)) for any input. drive 0 gives silence. Processes the context's block in
// place; audio thread.
void applySineDrive (const juce::dsp::ProcessContextReplacing<float>& context, float drive) noexcept;

// The same with a drive that moves across the block sample by sample (a block-counted ramp's span,
// BlockRamp.h), so that a turning drive knob changes the curve smoothly; a flat span is the call above.
void applySineDrive (const juce::dsp::ProcessContextReplacing<float>& context, BlockRampSpan drive) noexcept;
