/*
 * Implements one crossover band's chain. processBand copies the band into the dry scratch block,
 * renders the five targets into targetBuffer, then drives, width-scales, pans, blends with the dry
 * copy, sets the level and applies the 1.3 gain, all in place. setParameter only stores atomics
 * and depth records; each smoother takes its target at the start of processBand and steps once per
 * block. prepare resizes targetBuffer to the maximum block size; the constructor sizes it for 512
 * samples.
 */
#include "QvXover_BandProcess.h"
#include "shared_dsp/SineDrive.h"

namespace
{
// Each control owns three IDs in a row: its value, its MOD1 depth and its MOD2 depth.
enum Control { driveControl, mixControl, levelControl, widthControl, panControl, numControls };

constexpr const char* controlNames[numControls] = { "_drive", "_mix", "_level", "_width", "_pan" };
// Control order and Target order differ: in Target, width and pan come before level and mix, so
// depths are reached through this table.
constexpr QvXover_BandProcess::Target controlTargets[numControls] = {
    QvXover_BandProcess::driveTarget, QvXover_BandProcess::mixTarget, QvXover_BandProcess::levelTarget,
    QvXover_BandProcess::widthTarget, QvXover_BandProcess::panTarget };
constexpr const char* bandNames[] = { "low", "mid", "high" };
} // namespace

// The clamp keeps bandNames in range: any index above 2 builds the "high" band, any below 0 the
// "low".
QvXover_BandProcess::QvXover_BandProcess (int index)
    : bandIndex (juce::jlimit (0, 2, index))
{
    useTargetDepths (depths);

    const auto prefix = juce::String ("xover_") + bandNames[bandIndex];

    // Control c owns IDs 3c, 3c + 1 and 3c + 2: "xover_low_level_mod2" is index 8.
    for (int c = 0; c < numControls; ++c)
    {
        parameterIds.add (prefix + controlNames[c]);
        parameterIds.add (prefix + controlNames[c] + "_mod1");
        parameterIds.add (prefix + controlNames[c] + "_mod2");
    }

    initialise();
}

void QvXover_BandProcess::initialise()
{
    // At 44.1 kHz, floor (rate x 0.0004, 0.0005, 0.0006) gives 17, 22 and 26.
    setRampLengths (17, 22, 26);
    targetBuffer.setSize (numTargets, 512);
    targetBuffer.clear();
}

void QvXover_BandProcess::setRampLengths (int driveSteps, int mixSteps, int levelSteps) noexcept
{
    restartRamp (driveSmoother, driveSteps, driveValue.load());
    restartRamp (mixSmoother, mixSteps, mixValue.load());
    restartRamp (levelSmoother, levelSteps, levelGain.load());
    restartRamp (widthSmoother, levelSteps, widthValue.load());
    restartRamp (panSmoother, levelSteps, panValue.load());
}

void QvXover_BandProcess::prepare (const juce::dsp::ProcessSpec& spec)
{
    processSpec = spec;
    targetBuffer.setSize (numTargets, (int) spec.maximumBlockSize);
    // At 48 kHz these are floor (19.2), 24 and floor (28.8), that is 19, 24 and 28 blocks.
    setRampLengths ((int) std::floor (spec.sampleRate * 0.0004), (int) std::floor (spec.sampleRate * 0.0005),
                    (int) std::floor (spec.sampleRate * 0.0006));
    panLevel.prepare (spec.sampleRate, (int) spec.maximumBlockSize);
    reset();
}

void QvXover_BandProcess::reset() noexcept
{
    targetBuffer.clear();
    panLevel.reset();
}

void QvXover_BandProcess::setParameter (int localIndex, float value) noexcept
{
    // Five controls with three IDs each give local indices 0..14.
    if (localIndex < 0 || localIndex >= 3 * numControls)
        return;

    const auto control = localIndex / 3;

    // localIndex 7 gives control 2 (level) and slot 1, which is the MOD1 depth of levelTarget.
    if (const auto slot = localIndex % 3; slot > 0)
    {
        depths[(size_t) controlTargets[control]].setFromParameter (slot - 1, value);
        return;
    }

    switch (control)
    {
        case driveControl: driveValue.store (value); break;
        case mixControl:   mixValue.store (value); break;
        case levelControl: levelGain.store (UnitPanLevel::levelGainFor (value)); break;
        // Raw 0.5 stores width 1, which doubles the side signal.
        case widthControl: widthValue.store (2.0f * value); break;
        case panControl:   panValue.store (value); break;
        default: break;
    }
}

void QvXover_BandProcess::renderModulation (const juce::AudioBuffer<float>& modSource, int numSamples) noexcept
{
    renderTargets (juce::dsp::AudioBlock<float> (targetBuffer), modSource, numSamples);
}

void QvXover_BandProcess::processBand (const juce::dsp::AudioBlock<float>& band, const juce::AudioBuffer<float>& modSource,
                                       const juce::dsp::AudioBlock<float>& dryBlock, int numSamples) noexcept
{
    const auto channels = juce::jmin ((size_t) 2, band.getNumChannels(), dryBlock.getNumChannels());
    const auto n = juce::jmin (numSamples, (int) band.getNumSamples(), (int) dryBlock.getNumSamples(),
                               targetBuffer.getNumSamples());

    if (channels == 0 || n <= 0)
        return;

    auto block = band.getSubsetChannelBlock (0, channels).getSubBlock (0, (size_t) n);
    auto dry = dryBlock.getSubsetChannelBlock (0, channels).getSubBlock (0, (size_t) n);
    // The dry copy is taken before the drive, so the mix blends against the band as the splitter
    // delivered it.
    dry.copyFrom (block);
    renderModulation (modSource, n);
    const auto rampSteps = rampClock.stepsFor (n);
    const auto modulationOf = [this, n] (Target t) { return blockModulation (targetBuffer.getReadPointer (t), n); };

    auto drive = driveValue.load();

    // The modulated drive is held to 0..1 before it enters the ramp.
    if (depths[driveTarget].isActive())
        drive = juce::jlimit (0.0f, 1.0f, drive + modulationOf (driveTarget));

    // Every ramp steps once per block and moves sample by sample within it (BlockRamp.h).
    driveSmoother.setTargetValue (drive);
    applySineDrive (juce::dsp::ProcessContextReplacing<float> (block),
                    nextBlockSpan (driveSmoother, rampSteps).mapped ([] (float s) { return 1.0f + 29.0f * s * s; }));

    // Width and the unmodulated pan glide over the level's ramp, so that a turned knob never steps.
    widthSmoother.setTargetValue (widthValue.load());
    // Both spans are taken in every block, mono blocks included, so their ramps keep advancing.
    const auto widthSpan = nextBlockSpan (widthSmoother, rampSteps);
    panSmoother.setTargetValue (panValue.load());
    const auto panSpan = nextBlockSpan (panSmoother, rampSteps);

    if (channels == 2)
    {
        auto* left = block.getChannelPointer (0);
        auto* right = block.getChannelPointer (1);

        auto w = widthSpan;

        if (depths[widthTarget].isActive())
            w = widthSpan.mapped ([m = modulationOf (widthTarget)] (float x) { return juce::jlimit (0.0f, 1.0f, x + m); });

        const auto scaleSide = [left, right] (int i, float width)
        {
            // With width 0.5 the left channel becomes (L + R) / 2 + (L - R) / 2 = L, so the image
            // is kept; width 0 leaves only the mid.
            const auto mid = (left[i] + right[i]) * 0.5f;
            const auto side = (left[i] - right[i]) * width;
            left[i] = mid + side;
            right[i] = mid - side;
        };

        // A flat span skips per-sample interpolation.
        if (w.isFlat())
            for (int i = 0; i < n; ++i)
                scaleSide (i, w.end);
        else
            for (int i = 0; i < n; ++i)
                scaleSide (i, w.at (i, n));

        // The modulated pan bypasses panSpan, whose ramp still advanced above.
        if (depths[panTarget].isActive())
            panLevel.applyModulatedPan (left, right, panValue.load() + modulationOf (panTarget), n);
        else
            panLevel.applyPan (left, right, panSpan, n);
    }

    auto mix = mixValue.load();

    if (depths[mixTarget].isActive())
        mix = juce::jlimit (0.0f, 1.0f, mix + modulationOf (mixTarget));

    mixSmoother.setTargetValue (mix);
    const auto k = nextBlockSpan (mixSmoother, rampSteps);

    // The blend takes the band as the splitter delivered it, before the drive.
    if (k.start < 1.0f || k.end < 1.0f)
    {
        const auto dryShare = k.mapped ([] (float x) { return 1.0f - x; });
        // The wet block is scaled by k and then (1 - k) of the dry copy is added: k = 0.7 leaves
        // 0.7 wet plus 0.3 dry.
        k.multiply (block);

        for (size_t ch = 0; ch < channels; ++ch)
            dryShare.addProduct (block.getChannelPointer (ch), dry.getChannelPointer (ch), n);
    }

    levelSmoother.setTargetValue (levelGain.load());
    const auto g = nextBlockSpan (levelSmoother, rampSteps);
    // A mono band passes a null second channel, and applyLevel is told only one channel.
    float* channelPointers[2] = { block.getChannelPointer (0), channels == 2 ? block.getChannelPointer (1) : nullptr };
    panLevel.applyLevel (channelPointers, (int) channels, g,
                         depths[levelTarget].isActive() ? targetBuffer.getReadPointer (levelTarget) : nullptr, n);
    block.multiplyBy (1.3f);
}
