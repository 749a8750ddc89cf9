#pragma once

#include "CutoffSmoothing.h"
#include "shared_dsp/BlockRamp.h"
#include "shared_dsp/ValueCurves.h"

#include <juce_dsp/juce_dsp.h>

// What the two state-variable filter cores share, around their own coefficients and filter step.
//
// A core runs on the mode's 2x-oversampled stereo block but computes its coefficients from the host
// rate, so the two cores place one cutoff setting at different real frequencies; that is part of their
// sound. Per oversampled sample the normalised cutoff (knob plus per-sample modulation, each host-rate
// value serving two oversampled samples) glides exponentially towards its target; every 32 samples the
// coefficients of both channels follow it: the left channel at the cutoff shifted by the stereo offset,
// the right one at the plain cutoff. The output is a square-root weighted morph of the low-pass,
// band-pass and high-pass outputs.
//
// Resonance, mode and offset arrive once per block as the span of their block-counted ramps
// (BlockRamp.h) and move sample by sample across it: the damping and the morph's weights glide, and the
// offset is taken where it stands at each coefficient update, so a turning knob never steps at a block
// boundary.
//
// Core supplies: dampingFor (r), setDamping (d) (the coefficients follow at once),
// updateCoefficients (channel, hz), tick (channel, x) -> Outputs, clearStates(), flushStates(). Audio
// thread only; the owning mode hands in the knob values per block.
struct SvfOutputs
{
    float low, band, high;
};

template <typename Core>
class SvfCoreFrame
{
public:
    static constexpr float minCutoffHz = 26.0f;
    static constexpr float maxCutoffHz = 20065.0f;

    void prepare (double rate) noexcept
    {
        sampleRate = juce::jmax (1000.0f, (float) rate);
        core().rateChanged();
        reset();
    }

    void reset() noexcept
    {
        smoothedCutoff = 0.0f;
        mappedResonance = -1.0f;
        coefficientCutoff = -1.0f;
        core().clearStates();
    }

    void setBaseCutoff (float value) noexcept { baseCutoff = value; }
    void setSmoothingTime (float seconds) noexcept { smoothingTime = seconds; }

    // block: the oversampled stereo block; cutoffModulation: one value per host sample (numSamples / 2);
    // resonance and mode 0..1 and offset in octaves, each as the span of its ramp over this block.
    void process (const juce::dsp::AudioBlock<float>& block, const float* cutoffModulation,
                  BlockRampSpan resonance, BlockRampSpan mode, BlockRampSpan offsetOctaves, int numSamples) noexcept
    {
        numSamples = juce::jmin (numSamples, (int) block.getNumSamples());

        if (block.getNumChannels() < 2 || numSamples <= 0)
            return;

        // The count uses the host rate while the glide runs per oversampled sample.
        smoothingCoefficient = 0.693147f / juce::jmax (1.0f, sampleRate * smoothingTime);
        coefficientCountdown = 0;

        // The same inputs give the same damping and coefficients: a block that starts where the last one
        // left off skips the powers, exponentials and tangents.
        const auto dampingMoves = ! resonance.isFlat();
        const auto dampingStart = dampingMoves ? Core::dampingFor (resonance.start) : 0.0f;
        const auto dampingEnd = dampingMoves ? Core::dampingFor (resonance.end) : 0.0f;

        if (! dampingMoves && resonance.end != mappedResonance)
        {
            core().setDamping (Core::dampingFor (resonance.end));
            mappedResonance = resonance.end;
            coefficientCutoff = -1.0f;
        }

        if (dampingMoves)
        {
            mappedResonance = -1.0f;
            coefficientCutoff = -1.0f;
        }

        const auto weightsStart = weightsFor (mode.start);
        const auto weightsEnd = mode.isFlat() ? weightsStart : weightsFor (mode.end);
        auto weights = weightsEnd;
        const auto offsetMoves = ! offsetOctaves.isFlat();
        auto offset = octaveFactor (offsetOctaves.end);
        auto* left = block.getChannelPointer (0);
        auto* right = block.getChannelPointer (1);
        auto modulation = 0.0f;

        // A control that moves takes the loop that follows it per sample; at rest the loop stays plain.
        const auto run = [&] (auto movingTag)
        {
            constexpr bool moving = decltype (movingTag)::value;

            for (int i = 0; i < numSamples; ++i)
            {
                if ((i & 1) == 0 && cutoffModulation != nullptr)
                    modulation = cutoffModulation[i / 2];

                cutoffTarget = juce::jlimit (0.0f, 1.0f, baseCutoff + modulation);
                smoothedCutoff += (cutoffTarget - smoothedCutoff) * smoothingCoefficient;

                if constexpr (moving)
                    if (dampingMoves)
                        core().setDamping (dampingStart + (dampingEnd - dampingStart) * resonance.progress (i, numSamples));

                if (--coefficientCountdown <= 0)
                {
                    coefficientCountdown = 32;

                    if constexpr (moving)
                        if (offsetMoves)
                            offset = octaveFactor (offsetOctaves.at (i, numSamples));

                    if (smoothedCutoff != coefficientCutoff || offset != coefficientOffset)
                    {
                        coefficientCutoff = smoothedCutoff;
                        coefficientOffset = offset;
                        const auto hz = curveLogRange (smoothedCutoff, minCutoffHz, maxCutoffHz);
                        core().updateCoefficients (0, juce::jlimit (minCutoffHz, maxCutoffHz, hz * offset));
                        core().updateCoefficients (1, hz);
                    }
                }

                if constexpr (moving)
                    if (! mode.isFlat())
                        weights = weightsStart.towards (weightsEnd, mode.progress (i, numSamples));

                left[i] = weights.mix (core().tick (0, left[i]));
                right[i] = weights.mix (core().tick (1, right[i]));
            }
        };

        if (dampingMoves || offsetMoves || ! mode.isFlat())
            run (std::true_type());
        else
            run (std::false_type());

        if (dampingMoves)
        {
            core().setDamping (dampingEnd);
            mappedResonance = resonance.end;
        }

        flush (smoothedCutoff);
        core().flushStates();
    }

protected:
    SvfCoreFrame() : sqrtTable ([] (float x) { return std::sqrt (x); }, 0.0f, 1.0f, 128) {}

    static void flush (float& state) noexcept
    {
        if (std::abs (state) <= 1.0e-8f)
            state = 0.0f;
    }

    float sampleRate = 44100.0f;
    float baseCutoff = 1.0f;
    float cutoffTarget = 0.0f;
    int coefficientCountdown = 0;
    float smoothedCutoff = 0.0f;
    float smoothingCoefficient = 0.0f;
    float smoothingTime = 0.015f;
    float mappedResonance = -1.0f;                           // the resonance the damping was mapped from
    float coefficientCutoff = -1.0f, coefficientOffset = 1.0f;   // the inputs of the current coefficients
    juce::dsp::LookupTableTransform<float> sqrtTable;

private:
    Core& core() noexcept { return static_cast<Core&> (*this); }

    // The weights of the morph's three outputs.
    struct Weights
    {
        float low = 1.0f, band = 0.0f, high = 0.0f;

        float mix (SvfOutputs y) const noexcept { return low * y.low + band * y.band + high * y.high; }

        Weights towards (const Weights& other, float t) const noexcept
        {
            return { low + (other.low - low) * t, band + (other.band - band) * t, high + (other.high - high) * t };
        }
    };

    // 0 low-pass, 0.5 band-pass, 1 high-pass, with equal-power blends between them.
    Weights weightsFor (float m) const noexcept
    {
        if (m <= 0.0f)
            return { 1.0f, 0.0f, 0.0f };

        if (m < 0.5f)
            return { sqrtTable (1.0f - 2.0f * m), juce::jlimit (0.0f, 1.0f, sqrtTable (2.0f * m)), 0.0f };

        if (m == 0.5f)
            return { 0.0f, 1.0f, 0.0f };

        if (m < 1.0f)
        {
            const auto x = 2.0f * (m - 0.5f);
            return { 0.0f, sqrtTable (1.0f - x), sqrtTable (x) };
        }

        return { 0.0f, 0.0f, 1.0f };
    }
};
