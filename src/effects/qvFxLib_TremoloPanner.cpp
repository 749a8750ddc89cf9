/*
 * Builds a gain curve for each block and multiplies the block by it. renderPhases writes the left
 * phase into the modulation buffer, and the width offset derives the right phase from it.
 * mapThroughWave turns both phases into gains through the chosen shape table, and the one-pole
 * smoothing softens them. Then the block is scaled by 1.3 and the slot's output gain and mixed
 * with the dry copy. The phase and the smoothing state carry over from block to block, and reset
 * clears both.
 */
#include "qvFxLib_TremoloPanner.h"
#include "shared_dsp/ValueCurves.h"

namespace
{
// Wave 4 reads fineWave rather than any entry of waves.
constexpr int fineWaveIndex = 4;
}

qvFxLib_TremoloPanner::qvFxLib_TremoloPanner()
{
    waves[0].fill (makeWaveShape (WaveShape::sin));
    waves[1].fill (makeWaveShape (WaveShape::tri));
    waves[2].fill (makeWaveShape (WaveShape::up));
    waves[3].fill (makeWaveShape (WaveShape::down));
    // The curve 1 - x^0.43 falls fast at first and then slowly: at x = 0.5 it already reaches
    // about 0.26.
    waves[5].fill ([] (float x) { return 1.0f - std::pow (x, 0.43f); });
    waves[6].fill (makeWaveShape (WaveShape::rectDown));
    // The curve x^2.3 stays low for most of the cycle: at x = 0.5 it gives about 0.20.
    fineWave.fill ([] (float x) { return std::pow (x, 2.3f); });

    // This gives two rows, left and right, of up to 512 samples until prepare resizes them.
    modulation.setSize (2, 512);
    width.reset (stepsFor (44100.0, 0.003));
}

void qvFxLib_TremoloPanner::setParameter (int localIndex, float v) noexcept
{
    switch (localIndex)
    {
        // The knob is multiplied by 6 and truncated, so wave 6 is reached only at knob 1.0, and
        // knob 0.5 gives wave 3.
        case param1: wave = juce::jlimit (0, numWaves - 1, (int) (6.0f * v)); break;
        case param2: rate.setTargetValue (curveLogRange (v, 0.1f, 12.0f)); break;
        // The width is the right channel's phase offset, at most half a cycle.
        case param3: width.setTargetValue (0.5f * v); break;
        // The knob is squared onto 0..16 dB: knob 0.5 gives 4 dB, about x1.58.
        case param4: gain = juce::Decibels::decibelsToGain (16.0f * v * v, -100.0f); break;
        default: break;
    }
}

void qvFxLib_TremoloPanner::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    const auto fs = rateOf (spec);
    const auto maxBlock = (int) juce::jmax (spec.maximumBlockSize, (juce::uint32) 1);

    // There are at least two rows, because process always writes both the left and the right row.
    modulation.setSize (juce::jmax (2, (int) spec.numChannels), maxBlock);
    width.reset (stepsFor (fs, 0.003));
    // The 1000 Hz floor keeps the phase increment finite and bounded: 12 Hz at most gives 0.012
    // per sample.
    rateSampleRate = juce::jmax ((float) fs, 1000.0f);
    inverseRateSampleRate = 1.0f / rateSampleRate;
    rate.reset (stepsFor (rateSampleRate, 0.005));
    smoothing.setup (rateSampleRate, 5.0f);
    reset();
}

void qvFxLib_TremoloPanner::reset() noexcept
{
    modulation.clear();
    phase = 0.0f;
    rate.reset (stepsFor (rateSampleRate, 0.005));
    smoothing.reset();
}

void qvFxLib_TremoloPanner::renderPhases (float* phases, int n) noexcept
{
    if (! rate.isSmoothing())
    {
        // With a steady rate the increment stays below 1, so one subtraction wraps the phase and
        // no per-sample fmod is needed.
        const auto increment = rate.getTargetValue() * inverseRateSampleRate;
        auto p = phase;

        for (int i = 0; i < n; ++i)
        {
            phases[i] = p;
            p += increment;

            if (p >= 1.0f)
                p -= 1.0f;
        }

        // The end phase is recomputed from n x increment, which matches the loop's last p up to
        // rounding.
        phase = std::fmod ((float) n * increment + phase, 1.0f);
        return;
    }

    // While the rate glides, each sample takes its own smoothed step.
    for (int i = 0; i < n; ++i)
    {
        phases[i] = phase;
        phase = std::fmod (phase + rate.getNextValue() * inverseRateSampleRate, 1.0f);
    }
}

void qvFxLib_TremoloPanner::mapThroughWave (float* data, int n) const noexcept
{
    if (wave == fineWaveIndex)
    {
        for (int i = 0; i < n; ++i)
            data[i] = fineWave.lookup (data[i]);

        return;
    }

    const auto& table = waves[(size_t) wave];

    for (int i = 0; i < n; ++i)
        data[i] = table.lookup (data[i]);
}

void qvFxLib_TremoloPanner::process (const juce::dsp::ProcessContextReplacing<float>& context, FxSlotResources& slot) noexcept
{
    const auto& block = context.getOutputBlock();
    // n is capped at the modulation buffer's length.
    const auto n = juce::jmin ((int) block.getNumSamples(), modulation.getNumSamples());
    const auto channels = (int) block.getNumChannels();

    if (n <= 0)
        return;

    auto* left = modulation.getWritePointer (0);
    auto* right = modulation.getWritePointer (1);
    renderPhases (left, n);

    // This first width value only picks the branch; the loop below then steps width once per
    // sample.
    const auto offset = width.getNextValue();
    juce::dsp::AudioBlock<float> modBlock (modulation.getArrayOfWritePointers(), 2, (size_t) n);

    if (offset > 0.0f && channels == 2)
    {
        for (int i = 0; i < n; ++i)
        {
            auto p = width.getNextValue() + left[i];
            // Adding the offset wraps at most once, since both values lie below 1: a left phase of
            // 0.8 with width 0.3 gives 0.1.
            right[i] = p >= 1.0f ? p - 1.0f : p;
        }

        mapThroughWave (left, n);
        mapThroughWave (right, n);
        smoothing.process (modBlock, n);
    }
    else
    {
        // Without width the right channel takes the left wave through its own smoothing state, which
        // then holds what the left one holds: a width that reaches or leaves 0 changes the right
        // modulation smoothly instead of switching it between two smoothed signals.
        mapThroughWave (left, n);
        juce::FloatVectorOperations::copy (right, left, n);
        smoothing.process (modBlock, n);
    }

    // Only mono and stereo blocks are modulated, and channel c takes row c.
    if (channels <= 2)
        for (int c = 0; c < channels; ++c)
            juce::FloatVectorOperations::multiply (block.getChannelPointer ((size_t) c), modulation.getReadPointer (c), n);

    block.multiplyBy (1.3f);

    slot.unitGainB.setGainLinear (gain);
    slot.unitGainB.process (context);

    mixDryWet (block, slot.wetMix, slot.dryMix, slot.dryBlock);
}
