#pragma once

#include "DynamicSmoother.h"
#include "shared_dsp/BlockRamp.h"
#include "shared_dsp/SmoothingLowPass.h"

#include <juce_dsp/juce_dsp.h>

// The pan and level stages that end a voice of the vowel mode and a band of the crossover mode, with
// the same laws as the dual mode's units. Audio thread only; the owner hands in its values per block.
//
// Pan: an equal-power square-root law from a 128-point table, left x sqrt (1 - p), right x sqrt (p).
// Unmodulated, p is clamped to 0.001..0.999; a p that moves across the block is followed sample by sample. Modulated, the owner's p
// (the knob plus the mean of the block's first and last modulation values) is clamped to 0.0001..0.9999
// and glides per sample through a DynamicSmoother, so the pan follows small moves slowly and jumps fast.
//
// Level: the unit's gain law (levelGainFor). With a level depth set, the modulation is added to the
// linear gain per sample, clipped to 0..15 and smoothed at 20 Hz (SmoothingLowPass).
class UnitPanLevel
{
public:
    UnitPanLevel();

    // Silence at 0, 24 v^0.125 - 24 dB below 0.5, exactly unity at 0.5, 24 v^4 dB above (+24 dB at 1).
    static float levelGainFor (float value) noexcept;

    void prepare (double sampleRate, int maxBlockSize);
    void reset() noexcept;

    // The position and the gain are the spans of the owner's block-counted ramps (BlockRamp.h): they
    // move sample by sample across the block.
    void applyPan (float* left, float* right, BlockRampSpan position, int numSamples) const noexcept;
    void applyModulatedPan (float* left, float* right, float position, int numSamples) noexcept;

    // Every channel x gain, or, with modulation, x clip (gain + modulation, 0, 15) smoothed at 20 Hz.
    void applyLevel (float* const* channels, int numChannels, BlockRampSpan gain, const float* modulation,
                     int numSamples) noexcept;

private:
    juce::dsp::LookupTableTransform<float> panLaw;
    juce::AudioBuffer<float> panBuffer, levelBuffer;
    DynamicSmoother panModSmoother;
    SmoothingLowPass levelSmoothing;
};
