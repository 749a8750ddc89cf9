/*
 * Runs the SVF filter mode. The constructor builds the parameter ID list in the order
 * setParameter's switch expects and hands the depth array to the base. setParameter stores values
 * in atomics from any thread; process reads them at the start of each host block, renders the
 * modulation targets into modTargetBlock, aims the four ramps and runs only the selected core at
 * the oversampled rate between an optional pre or post sine drive. prepare must run with the real
 * spec before process, and setModulationBuffers must supply at least numTargets channels, or
 * process returns without touching the audio.
 */
#include "QvTarvex_FilterModeEngine_SVF.h"
#include "shared_dsp/SineDrive.h"

namespace
{
// The local order of the mode's parameters; the depth IDs follow, every target's "_mod1" and then every
// target's "_mod2", in the order of Target.
enum Parameter
{
    // Each value is the index of its ID in parameterIds, so firstDepthParam (9) is the first
    // "_mod1" ID; for example, "svf_drive_mod2" sits at 9 + 5 + 1 = 15.
    modeParam, driveParam, cutoffParam, resonanceParam, offsetParam, drivePostParam, cutoffSmoothParam,
    offsetRangeParam, filterTypeParam, firstDepthParam
};
} // namespace

QvTarvex_FilterModeEngine_SVF::QvTarvex_FilterModeEngine_SVF()
{
    parameterIds.addArray ({ "svf_mode", "svf_drive", "svf_cf", "svf_reso", "svf_offset", "svf_drive_prepost",
                             "svf_cf_smth", "svf_offset_range", "svf_ftype" });

    // The slot loop is outside and the target list follows Target's order, so all five "_mod1" IDs
    // come before all five "_mod2" IDs, each run indexed like Target.
    for (auto* slot : { "_mod1", "_mod2" })
        for (auto* target : { "svf_mode", "svf_drive", "svf_cf", "svf_reso", "svf_offset" })
            parameterIds.add (juce::String (target) + slot);

    useTargetDepths (depths);
    initialise();
}

void QvTarvex_FilterModeEngine_SVF::initialise()
{
    // These are defaults of two channels and 512 samples so the engine can run before prepare
    // supplies the host's spec.
    setupOversampling (2, oversamplingFactorLog2, false, 512);
    core1 = std::make_unique<SvfCoreType1>();
    core2 = std::make_unique<SvfCoreType2>();
    // At 44.1 kHz, 17 matches what prepare computes: floor (44100 × 0.0004) = 17.
    setRampLengths (17, 39);
    reset();
}

void QvTarvex_FilterModeEngine_SVF::setRampLengths (int steps, int modeSteps) noexcept
{
    driveSmoother.reset (steps);
    resonanceSmoother.reset (steps);
    offsetSmoother.reset (steps);
    modeSmoother.reset (modeSteps);
}

void QvTarvex_FilterModeEngine_SVF::prepare (const juce::dsp::ProcessSpec& spec)
{
    processSpec = spec;
    setupOversampling ((int) spec.numChannels, oversamplingFactorLog2, false, (int) spec.maximumBlockSize);
    core1->prepare (spec.sampleRate);
    core2->prepare (spec.sampleRate);
    // Lengths are in ramp steps, which rampClock hands out per host block. At 48 kHz this gives
    // floor (19.2) = 19 steps, and floor (33.6) = 33 for the mode ramp.
    setRampLengths ((int) std::floor (spec.sampleRate * 0.0004), (int) std::floor (spec.sampleRate * 0.0007));

    // The ramps start where the knobs stand, so a prepare never glides in from an old setting.
    driveSmoother.setCurrentAndTargetValue (drive.load());
    resonanceSmoother.setCurrentAndTargetValue (resonance.load());
    modeSmoother.setCurrentAndTargetValue (mode.load());
    // The offset knob (0..1) maps to ±range; for example, offset 0.75 with range 2 gives 2 × 0.5 =
    // 1.0.
    offsetSmoother.setCurrentAndTargetValue (offsetRange.load() * (2.0f * offset.load() - 1.0f));
    reset();
}

void QvTarvex_FilterModeEngine_SVF::reset() noexcept
{
    core1->reset();
    core2->reset();

    if (oversampling != nullptr)
        oversampling->reset();
}

void QvTarvex_FilterModeEngine_SVF::process (const juce::dsp::ProcessContextReplacing<float>& context,
                                             const juce::AudioBuffer<float>& modSource,
                                             float, bool, int numSamples) noexcept
{
    const auto& hostBlock = context.getOutputBlock();
    // The count is clamped to both the host block and the modulation block, so neither is read
    // past its end.
    numSamples = juce::jmin (numSamples, (int) hostBlock.getNumSamples(), (int) modTargetBlock.getNumSamples());

    // Only channels 0 and 1 are filtered. A mono block, or a modulation block with fewer than five
    // channels, is left as it came in.
    if (oversampling == nullptr || numSamples <= 0 || hostBlock.getNumChannels() < 2
        || modTargetBlock.getNumChannels() < (size_t) numTargets)
        return;

    auto block = hostBlock.getSubsetChannelBlock (0, 2).getSubBlock (0, (size_t) numSamples);
    // This must come before any blockModulation call, since it fills the target channels that
    // those calls read.
    renderModulation (modSource, numSamples);

    // An inactive target's channel holds zeros, so adding its first sample changes nothing.
    const auto blockModulation = [this] (Target t) { return modTargetBlock.getSample ((int) t, 0); };

    // The 0.5 here and the 2.0 after down-sampling cancel for a linear path.
    block.multiplyBy (0.5f);
    auto up = oversampling->processSamplesUp (block);
    const juce::dsp::ProcessContextReplacing<float> upContext (up);

    // The four ramps step once per host block and move sample by sample across it (BlockRamp.h).
    const auto rampSteps = rampClock.stepsFor (numSamples);
    driveSmoother.setTargetValue (juce::jlimit (0.0f, 1.0f, drive.load() + blockModulation (driveTarget)));
    // The quadratic map runs from 1 to 30. For example, d = 0 gives 1, and d = 0.5 gives 29 × 0.25
    // + 1 = 8.25.
    const auto driveAmount = nextBlockSpan (driveSmoother, rampSteps).mapped ([] (float d) { return 29.0f * d * d + 1.0f; });
    const auto post = drivePost.load();

    if (! post)
        applySineDrive (upContext, driveAmount);

    const auto unit = [] (float x) { return juce::jlimit (0.0f, 1.0f, x); };
    resonanceSmoother.setTargetValue (unit (resonance.load() + blockModulation (resonanceTarget)));
    const auto r = nextBlockSpan (resonanceSmoother, rampSteps).mapped (unit);

    modeSmoother.setTargetValue (unit (mode.load() + blockModulation (modeTarget)));
    const auto m = nextBlockSpan (modeSmoother, rampSteps).mapped (unit);

    const auto range = offsetRange.load();
    const auto o = unit (offset.load() + blockModulation (offsetTarget));
    // Modulation is added in knob units before the map to ±range. For example, o = 0.75 with range
    // 3 gives 1.5.
    offsetSmoother.setTargetValue (range * (2.0f * o - 1.0f));
    // The ramp may still hold a value from a wider range set earlier, so each sample is clamped to
    // the present range.
    const auto s = nextBlockSpan (offsetSmoother, rampSteps).mapped ([range] (float x) { return juce::jlimit (-range, range, x); });

    // The type is taken once for the whole block; a change that arrives meanwhile waits for the next.
    const auto typeChanged = filterTypeChanged.exchange (false);
    const auto type = filterType.load();
    // The cutoff alone follows modulation per sample, while base cutoff and smoothing time are
    // taken once per block.
    const auto* cutoffModulation = modTargetBlock.getChannelPointer ((size_t) cutoffTarget);
    const auto upSamples = (int) up.getNumSamples();

    if (type == 0)
    {
        core1->setBaseCutoff (cutoff.load());
        core1->setSmoothingTime (cutoffSmoothingTime.load());
        core1->process (up, cutoffModulation, r, m, s, upSamples);

        // The idle core is cleared on a switch, so when it is selected again it starts from
        // silence rather than stale state.
        if (typeChanged)
            core2->reset();
    }
    else
    {
        core2->setBaseCutoff (cutoff.load());
        core2->setSmoothingTime (cutoffSmoothingTime.load());
        core2->process (up, cutoffModulation, r, m, s, upSamples);

        if (typeChanged)
            core1->reset();
    }

    if (post)
        applySineDrive (upContext, driveAmount);

    oversampling->processSamplesDown (block);
    block.multiplyBy (2.0f);
}

void QvTarvex_FilterModeEngine_SVF::setParameter (int localIndex, float value) noexcept
{
    switch (localIndex)
    {
        case modeParam:         mode.store (value); break;
        case driveParam:        drive.store (value); break;
        case cutoffParam:       cutoff.store (value); break;
        case resonanceParam:    resonance.store (value); break;
        case offsetParam:       offset.store (value); break;
        case drivePostParam:    drivePost.store (value > 0.0f); break;
        case cutoffSmoothParam: cutoffSmoothingTime.store (cutoffSmoothingSeconds (value, 1.9f)); break;
        // Raw 0..2 becomes a range of 1..3; for example, 0.5 gives 1.5.
        case offsetRangeParam:  offsetRange.store (juce::jlimit (1.0f, 3.0f, value + 1.0f)); break;
        case filterTypeParam:
            // The type is stored before the flag is raised. Because process clears the flag before
            // loading the type, a process call that sees the flag also sees the new type. Any
            // nonzero type selects core2.
            filterType.store ((int) value);
            filterTypeChanged.store (true);
            break;
        default:
            // Subtracting 9 gives the position within the ten depth IDs: 0..4 are the "_mod1"
            // depths and 5..9 the "_mod2" depths.
            setDepthInRun (localIndex - firstDepthParam, modeTarget, numTargets, value);
            break;
    }
}

void QvTarvex_FilterModeEngine_SVF::setModulationBuffers (float* const* channels, int numSamples, int numChannels)
{
    modTargetBlock = juce::dsp::AudioBlock<float> (channels, (size_t) numChannels, (size_t) numSamples);
    // Clearing here means any target left unrendered reads as zero, which process relies on.
    modTargetBlock.clear();
}

void QvTarvex_FilterModeEngine_SVF::renderModulation (const juce::AudioBuffer<float>& modSource, int numSamples) noexcept
{
    renderTargets (modTargetBlock, modSource, numSamples);
}
