/*
 * Builds one dual-mode unit's parameter IDs, routes its parameter messages to the ladder, the
 * target depths or the unit's own atomics, and runs the unit once per host block. Each block
 * renders the unit's modulation targets into targetBuffer, steps the offset ramp, runs the ladder
 * on the oversampled stereo block, then applies pan and level at the host rate. prepare sizes the
 * oversampler, ladder, buffers and ramps from the host spec, snaps every ramp to the current knob
 * values, and then resets. The setters only store, and process reads the values at the start of
 * each block.
 */
#include "QvDual_UnitProcess.h"

namespace
{
// The local order, after the prefix "dual_f<n>": five plain controls, then each target with its two
// depth IDs in the order of Target.
enum Parameter { slopeParam, typeParam, resoParam, driveParam, smoothParam, firstTargetParam };
} // namespace

QvDual_UnitProcess::QvDual_UnitProcess (int factorLog2, int index)
    : unitIndex (index)
{
    // Set before initialise, because setupOversampling reads the factor.
    oversamplingFactorLog2 = factorLog2;
    useTargetDepths (depths);

    // unitIndex counts from 0, so the prefixes are "dual_f1" and "dual_f2".
    const auto prefix = "dual_f" + juce::String (unitIndex + 1);

    for (auto* suffix : { "_slope", "_type", "_reso", "_drive", "_smth" })
        parameterIds.add (prefix + suffix);

    // Target is the outer loop and slot the inner one, matching the / 3 and % 3 decoding in
    // setParameter and the order of the Target enum.
    for (auto* target : { "_cf", "_offset", "_pan", "_level" })
        for (auto* slot : { "", "_mod1", "_mod2" })
            parameterIds.add (prefix + target + slot);

    initialise();
}

void QvDual_UnitProcess::initialise()
{
    // These defaults (2 channels, 512 samples) give the unit a working oversampler and buffers
    // before the first prepare supplies the host values.
    setupOversampling (2, oversamplingFactorLog2, false, 512);
    ladder.setRateFactor ((float) oversampling->getOversamplingFactor());
    allocateBuffers (512);
    // A placeholder length until prepare derives one from the host rate.
    setRampLengths (26);
}

void QvDual_UnitProcess::allocateBuffers (int maxBlockSize)
{
    // One channel per modulation target.
    targetBuffer.setSize (numTargets, maxBlockSize);
    targetBuffer.clear();
    // The view is rebuilt after setSize, because setSize may move the buffer's storage.
    modTargetBlock = juce::dsp::AudioBlock<float> (targetBuffer);
}

void QvDual_UnitProcess::setRampLengths (int steps) noexcept
{
    offsetSmoother.reset (steps);
    levelSmoother.reset (steps);
    panSmoother.reset (steps);
}

void QvDual_UnitProcess::prepare (const juce::dsp::ProcessSpec& spec)
{
    processSpec = spec;
    setupOversampling ((int) spec.numChannels, oversamplingFactorLog2, false, (int) spec.maximumBlockSize);
    ladder.prepare (spec.sampleRate);
    allocateBuffers ((int) spec.maximumBlockSize);
    // At 48 kHz this is floor (28.8) = 28 blocks.
    setRampLengths ((int) std::floor (spec.sampleRate * 0.0006));

    // The ramps start where the knobs stand, so a prepare never glides in from an old setting.
    levelSmoother.setCurrentAndTargetValue (levelGain.load());
    panSmoother.setCurrentAndTargetValue (panPosition.load());
    // The stored knob is 0..1 and is centred on 0.5. For example, offset 1.0 with a range of 3
    // targets +3 octaves, and offset 0.5 targets 0.
    offsetSmoother.setCurrentAndTargetValue (offsetRange.load() * (2.0f * offset.load() - 1.0f));

    panLevel.prepare (spec.sampleRate, (int) spec.maximumBlockSize);
    // Resetting clears the ladder, pan-level and oversampler state, so playback starts from
    // silence.
    reset();
}

void QvDual_UnitProcess::reset() noexcept
{
    ladder.reset();
    panLevel.reset();

    // The oversampler may not exist yet, so it is reset only when it is present.
    if (oversampling != nullptr)
        oversampling->reset();
}

void QvDual_UnitProcess::setParameter (int localIndex, float value) noexcept
{
    switch (localIndex)
    {
        case slopeParam:  ladder.setSlope (value); return;
        case typeParam:   ladder.setType (value); return;
        case resoParam:   ladder.setResonance (value); return;
        case driveParam:  ladder.setDrive (value); return;
        case smoothParam: ladder.setSmoothingTime (value); return;
        default:          break;
    }

    // Indices outside 5..16 are ignored.
    if (localIndex < firstTargetParam || localIndex >= firstTargetParam + 3 * numTargets)
        return;

    const auto target = (localIndex - firstTargetParam) / 3;

    // Slot 0 is the target's plain knob; slots 1 and 2 set the MOD1 and MOD2 depths, passed on as
    // 0 and 1.
    if (const auto slot = (localIndex - firstTargetParam) % 3; slot > 0)
    {
        depths[(size_t) target].setFromParameter (slot - 1, value);
        return;
    }

    switch (target)
    {
        case cutoffTarget: ladder.setBaseCutoff (value); break;
        case offsetTarget: offset.store (value); break;
        case panTarget:    panPosition.store (value); break;
        // The level is stored already converted to a gain, so the audio thread reads a ready gain.
        case levelTarget:  levelGain.store (UnitPanLevel::levelGainFor (value)); break;
        default:           break;
    }
}

void QvDual_UnitProcess::renderModulation (const juce::AudioBuffer<float>& modSource, int numSamples) noexcept
{
    renderTargets (modTargetBlock, modSource, numSamples);
}

void QvDual_UnitProcess::process (const juce::dsp::ProcessContextReplacing<float>& context,
                                  const juce::AudioBuffer<float>& modSource, float, bool, int numSamples) noexcept
{
    const auto& hostBlock = context.getOutputBlock();
    // The count is clamped to targetBuffer as well, so rendering the targets never writes past it.
    numSamples = juce::jmin (numSamples, (int) hostBlock.getNumSamples(), targetBuffer.getNumSamples());

    // When the unit cannot run, the block is returned untouched.
    if (oversampling == nullptr || numSamples <= 0 || hostBlock.getNumChannels() < 2)
        return;

    auto block = hostBlock.getSubsetChannelBlock (0, 2).getSubBlock (0, (size_t) numSamples);
    renderModulation (modSource, numSamples);

    const auto* cutoffModulation = targetBuffer.getReadPointer (cutoffTarget);
    const auto* panModulation = targetBuffer.getReadPointer (panTarget);
    const auto* levelModulation = targetBuffer.getReadPointer (levelTarget);

    // An inactive target's channel holds zeros, so adding its first sample changes nothing.
    const auto rampSteps = rampClock.stepsFor (numSamples);
    const auto range = offsetRange.load();
    // The offset modulation is read from the block's first sample only. For example, offset 0.5
    // plus modulation 0.3 gives o = 0.8, and with a range of 2 the target is 2 x 0.6 = 1.2
    // octaves.
    const auto o = juce::jlimit (0.0f, 1.0f, offset.load() + targetBuffer.getSample (offsetTarget, 0));
    offsetSmoother.setTargetValue (range * (2.0f * o - 1.0f));
    // The clamp keeps the step inside the current range even when the range has just shrunk while
    // the ramp still stands further out.
    const auto s = juce::jlimit (-range, range, nextBlockValue (offsetSmoother, rampSteps));

    auto up = oversampling->processSamplesUp (block);
    // The ladder receives the oversampled sample count, while cutoffModulation keeps one value per
    // host sample.
    ladder.process (up, cutoffModulation, s, (int) up.getNumSamples(), rampSteps);
    // The filtered signal is downsampled back into the host block in place.
    oversampling->processSamplesDown (block);

    auto* left = block.getChannelPointer (0);
    auto* right = block.getChannelPointer (1);

    // The unmodulated pan glides over the level's ramp, so that a turned pan knob never steps.
    panSmoother.setTargetValue (panPosition.load());
    // The pan span is stepped on every block, even while the pan is modulated, so the ramp keeps
    // following the knob.
    const auto pan = nextBlockSpan (panSmoother, rampSteps);

    if (depths[panTarget].isActive())
    {
        // The modulated position is the knob plus the block's modulation value. It is not clamped
        // here.
        const auto position = panPosition.load() + blockModulation (panModulation, numSamples);
        panLevel.applyModulatedPan (left, right, position, numSamples);
    }
    else
    {
        panLevel.applyPan (left, right, pan, numSamples);
    }

    levelSmoother.setTargetValue (levelGain.load());
    float* channels[2] = { left, right };
    // The level modulation pointer is passed only while the level target has a depth; otherwise
    // nullptr leaves the level on its ramp alone.
    panLevel.applyLevel (channels, 2, nextBlockSpan (levelSmoother, rampSteps),
                         depths[levelTarget].isActive() ? levelModulation : nullptr, numSamples);
}
