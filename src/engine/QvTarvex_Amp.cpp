/*
 * Applies level, then pan, to the first two channels of a block, optionally following two
 * modulation sources per sample. Parameter threads store plain atomics and depth settings; process
 * reads them once per block and moves its smoothers toward them. prepare must run before process
 * at the host's rate and block size, and it ends with reset, which clears the filters and buffers
 * and jumps any level glide to its end. Both scratch buffers are sized to at least two channels
 * because their channels 0 and 1 are always written.
 */
#include "QvTarvex_Amp.h"

namespace
{
// The local order of parameterIds.
enum Parameter { levelParam, panParam, levelMod1Param, levelMod2Param, panMod1Param, panMod2Param };
} // namespace

// The buffers get a default size here, so process can run on a 512-sample block before the first
// prepare.
QvTarvex_Amp::QvTarvex_Amp()
    : parameterIds ({ "filt_amp", "filt_pan", "filt_amp_m1", "filt_amp_m2", "filt_pan_m1", "filt_pan_m2" }),
      panLaw ([] (float x) { return std::sqrt (x); }, 0.0f, 1.0f, 256)
{
    levelGain.setRampDurationSeconds (0.02);
    // Until process first sets a decibel gain, the unmodulated path's target is silence.
    levelGain.setGainLinear (0.0f);
    levelRamp.reset (44100.0, 0.02);
    levelRamp.setCurrentAndTargetValue (1.0f);
    // At 44100 Hz this gives floor (17.64) = 17 ramp steps.
    panSmoother.reset ((int) std::floor (44100.0 * 0.0004));
    panSmoother.setCurrentAndTargetValue (0.5f);
    modBuffer.setSize (2, 512);
    panGainBuffer.setSize (2, 512);
    setSmoothingFilters (44100.0);
    reset();
}

void QvTarvex_Amp::setSmoothingFilters (double sampleRate)
{
    // The 20 Hz smoothing of the modulation.
    levelSmoothingFilter.design (sampleRate, smoothingCutoff);
    panSmoothingFilter.design (sampleRate, smoothingCutoff);
}

void QvTarvex_Amp::setParameter (int localIndex, float value) noexcept
{
    switch (localIndex)
    {
        case levelParam:     level.store (value, std::memory_order_relaxed); break;
        case panParam:       pan.store (value, std::memory_order_relaxed); break;
        case levelMod1Param:
        // Each pair of modulation IDs maps to depth slot 0 or 1, so levelMod2Param (3) stores into
        // slot 3 - 2 = 1.
        case levelMod2Param: levelDepth.setFromParameter (localIndex - levelMod1Param, value); break;
        case panMod1Param:
        case panMod2Param:   panDepth.setFromParameter (localIndex - panMod1Param, value); break;
        default:             break;
    }
}

void QvTarvex_Amp::parameterChanged (const juce::String& id, float value)
{
    // An unknown ID gives -1, which falls to the default case and changes nothing.
    setParameter (parameterIds.indexOf (id), value);
}

void QvTarvex_Amp::prepare (const juce::dsp::ProcessSpec& spec)
{
    processSpec = spec;
    levelGain.prepare (spec);
    levelRamp.reset (spec.sampleRate, 0.02);
    // Starting the glide at the stored level keeps the first block from ramping up from the
    // default of 1.
    levelRamp.setCurrentAndTargetValue (level.load (std::memory_order_relaxed));
    modBuffer.setSize (juce::jmax (2, (int) spec.numChannels), (int) spec.maximumBlockSize);
    panGainBuffer.setSize (juce::jmax (2, (int) spec.numChannels), (int) spec.maximumBlockSize);
    panSmoother.reset ((int) std::floor (spec.sampleRate * 0.0004));
    // The same applies to the pan, so the first block does not sweep from the centre.
    panSmoother.setCurrentAndTargetValue (pan.load (std::memory_order_relaxed));
    setSmoothingFilters (spec.sampleRate);
    reset();
}

void QvTarvex_Amp::reset() noexcept
{
    levelSmoothingFilter.reset();
    panSmoothingFilter.reset();
    modBuffer.clear();
    panGainBuffer.clear();
    levelGain.reset();
    // Any glide in progress jumps to its end, so a reset never leaves a half-finished fade.
    levelRamp.setCurrentAndTargetValue (levelRamp.getTargetValue());
}

void QvTarvex_Amp::process (const juce::dsp::ProcessContextReplacing<float>& context,
                            const juce::AudioBuffer<float>& modSource, int numSamples) noexcept
{
    auto block = context.getOutputBlock();
    // Each buffer touched below must hold numSamples, so the count is the smallest of the four; a
    // 512-sample block with a 256-sample modulation source processes only 256.
    numSamples = juce::jmin (numSamples, (int) block.getNumSamples(), modBuffer.getNumSamples(), modSource.getNumSamples());

    if (block.getNumChannels() < 2 || numSamples <= 0)
        return;

    block = block.getSubsetChannelBlock (0, 2).getSubBlock (0, (size_t) numSamples);
    auto* left = block.getChannelPointer (0);
    auto* right = block.getChannelPointer (1);
    const auto* mod1 = modSource.getReadPointer (0);
    const auto* mod2 = modSource.getReadPointer (1);
    const auto currentLevel = level.load (std::memory_order_relaxed);

    // The modulated path adds the level to every sample; a moving knob glides there over the same 20 ms
    // as the unmodulated gain, rather than stepping the gain by the whole move.
    levelRamp.setTargetValue (currentLevel);

    if (const auto depth = levelDepth.load(); depth.active)
    {
        auto* gains = modBuffer.getWritePointer (0);
        mixModulation (mod1, mod2, gains, depth.depth1, depth.depth2, numSamples);
        levelSmoothingFilter.process (gains, numSamples);

        // The per-sample loop runs only while the level glides; once it arrives, one vector add of
        // the fixed level is enough.
        if (levelRamp.isSmoothing())
            for (int i = 0; i < numSamples; ++i)
                gains[i] += levelRamp.getNextValue();
        else
            juce::FloatVectorOperations::add (gains, currentLevel, numSamples);

        // Because the ceiling is 1.05, a full level with a positive modulation can boost slightly
        // above unity.
        juce::FloatVectorOperations::clip (gains, gains, 0.0f, 1.05f, numSamples);
        juce::FloatVectorOperations::multiply (left, gains, numSamples);
        juce::FloatVectorOperations::multiply (right, gains, numSamples);
    }
    else
    {
        // The ramp still advances here, so switching a depth on later does not replay a glide that
        // has already been heard.
        levelRamp.skip (numSamples);
        // For example, level 0.25 gives 24 x 0.5 - 24 = -12 dB; the jmax keeps sqrt away from a
        // negative level.
        levelGain.setGainDecibels (24.0f * std::sqrt (juce::jmax (0.0f, currentLevel)) - 24.0f);
        levelGain.process (juce::dsp::ProcessContextReplacing<float> (block));
    }

    panSmoother.setTargetValue (pan.load (std::memory_order_relaxed));
    const auto p = nextBlockSpan (panSmoother, rampClock.stepsFor (numSamples))
                       .mapped ([] (float x) { return juce::jlimit (0.0f, 1.0f, x); });

    if (const auto depth = panDepth.load(); depth.active)
    {
        auto* positions = modBuffer.getWritePointer (1);
        auto* ramp = panGainBuffer.getWritePointer (0);
        mixModulation (mod1, mod2, positions, depth.depth1, depth.depth2, numSamples);
        // panGainBuffer channel 0 briefly holds the pan ramp; it is added into positions before
        // the loop below overwrites that channel with the left gains.
        p.fill (ramp, numSamples);
        juce::FloatVectorOperations::add (positions, ramp, numSamples);
        juce::FloatVectorOperations::clip (positions, positions, 0.0f, 1.0f, numSamples);
        panSmoothingFilter.process (positions, numSamples);

        auto* leftGains = panGainBuffer.getWritePointer (0);
        auto* rightGains = panGainBuffer.getWritePointer (1);

        for (int i = 0; i < numSamples; ++i)
        {
            leftGains[i] = panLaw (1.0f - positions[i]);
            rightGains[i] = panLaw (positions[i]);
        }

        juce::FloatVectorOperations::multiply (left, leftGains, numSamples);
        juce::FloatVectorOperations::multiply (right, rightGains, numSamples);
    }
    else if (p.isFlat())
    {
        // At a steady centre pan (0.5), both channels are multiplied by sqrt (0.5), about 0.707.
        juce::FloatVectorOperations::multiply (left, panLaw (1.0f - p.end), numSamples);
        juce::FloatVectorOperations::multiply (right, panLaw (p.end), numSamples);
    }
    else
    {
        // A moving pan's gains move sample by sample from the last block's to this block's: the law's
        // steep end (a channel fading out completely) is then spread over the block too.
        p.mapped ([this] (float x) { return panLaw (1.0f - x); }).multiply (left, numSamples);
        p.mapped ([this] (float x) { return panLaw (x); }).multiply (right, numSamples);
    }

    block.multiplyBy (1.2f);
}
