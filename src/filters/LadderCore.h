#pragma once

#include "shared_dsp/BlockRamp.h"

#include <juce_dsp/juce_dsp.h>

#include <atomic>

// The stereo four-stage ladder filter inside each unit of the dual filter mode, run on the unit's
// 2x-oversampled block.
//
// Each stage is a one-pole section whose pole p is a rational (Pade) approximation of
// e^(-2 pi f / host rate), with its zero split 10:3 between this and the previous input, so its gain at
// 0 Hz is exactly 1. Input and resonance feedback pass through a tabulated fast tanh. Two switches pick
// the response by mixing the stage input and the four stage outputs: 2- or 4-pole ("_slope"), low- or
// high-pass ("_type"). The low-pass responses feed part of the input forward into the feedback path so
// that resonance costs less level. The cutoff (knob plus per-sample modulation) glides exponentially
// per oversampled sample; the right channel's cutoff is shifted by the offset in octaves; the poles
// follow every 32 samples.
//
// Both channels run side by side in the lanes of one vector register. Per sample, the only serial path
// is u -> feedback table index -> lookup -> next u: the four stages are solved for u (each stage output
// is a part known from the states plus a power of b0 times u), and the index of the feedback lookup is
// carried as a linear function of u. This reorders the arithmetic of the plain cascade, so the output
// equals it within float rounding.
//
// Drive and resonance glide to a new setting over floor (host rate x 0.0004) blocks, the other filter
// modes' drive and resonance ramps, moving sample by sample across each block (BlockRamp.h), so that a
// turned knob changes the saturation and the feedback without a step.
//
// The setters run on the parameter thread and only store; process (audio thread) picks the values up
// at the start of the block.
class LadderCore
{
public:
    LadderCore();

    void prepare (double hostRate) noexcept;
    void reset() noexcept;

    // Raw parameter values 0..1 (the slope and type switches: value > 0 means on).
    void setBaseCutoff (float value) noexcept { baseCutoff.store (value); }
    void setSmoothingTime (float value) noexcept;
    void setDrive (float value) noexcept { driveValue.store (value); }
    void setResonance (float value) noexcept;
    void setSlope (float value) noexcept;
    void setType (float value) noexcept;

    // The unit's oversampling factor; it only scales the cutoff glide.
    void setRateFactor (float factor) noexcept { rateFactor = factor; }

    // block: the oversampled stereo block; cutoffModulation: one value per host sample (numSamples / 2);
    // offset in octaves for the right channel; rampSteps: the steps the host block takes of the
    // block-counted ramps (BlockRamp.h).
    void process (const juce::dsp::AudioBlock<float>& block, const float* cutoffModulation,
                  float offsetOctaves, int numSamples, int rampSteps = 1) noexcept;

    static constexpr float minCutoffHz = 26.0f;
    static constexpr float maxCutoffHz = 20060.0f;

private:
    // What a drive and resonance setting make of the input and the feedback.
    struct Scales
    {
        float drive, inScale, fbScale, indexScale;

        Scales towards (const Scales& other, float t) const noexcept
        {
            return { drive + (other.drive - drive) * t, inScale + (other.inScale - inScale) * t,
                     fbScale + (other.fbScale - fbScale) * t, indexScale + (other.indexScale - indexScale) * t };
        }
    };

    Scales scalesFor (float driveSetting, float resonanceSetting) const noexcept;
    void selectResponse() noexcept;
    void updatePoles (float offset) noexcept;

    template <int response, bool moving>
    void processSamples (const juce::dsp::AudioBlock<float>& block, const float* cutoffModulation,
                         float offsetOctaves, int numSamples, const Scales& from, const Scales& to) noexcept;

    float sampleRate = 1000.0f;
    float rateFactor = 2.0f;
    float compensation = 0.5f;
    std::atomic<float> baseCutoff { 0.5f };
    std::atomic<float> driveValue { 1.0f };
    juce::SmoothedValue<float> driveRamp { 1.0f }, resonanceRamp { 0.1f };
    int movingSamples = 1;   // the samples over which they move in this block
    float stageStates[5][2] {};   // stage input u, then the outputs y1..y4; per stage left and right
    float feedbackIndex[2] {};    // where the next sample reads the feedback table
    float feedbackIndexScale = -1.0f;   // the table index per unit of y4 that feedbackIndex was made with
    int responseIndex = 0;   // 2-pole LP, 2-pole HP, 4-pole LP, 4-pole HP
    std::atomic<float> resonance { 0.1f };
    float smoothedCutoff = 0.0f;
    float smoothingCoefficient = 0.0f;
    std::atomic<float> smoothingTime { 0.015f };
    float radiansPerHz = -juce::MathConstants<float>::twoPi / 1000.0f;
    float poles[2] { 0.0f, 0.0f };   // left, right
    int coefficientCountdown = 0;
    std::atomic<bool> slopeFour { false };
    std::atomic<bool> typeHighPass { false };
    std::atomic<bool> responseChanged { true };
    float maxCutoff = 1000.0f;
};
