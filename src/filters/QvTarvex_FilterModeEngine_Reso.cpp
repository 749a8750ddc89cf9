/*
 * Filters the oversampled, optionally sine-driven input through three band filters and mixes their
 * outputs to stereo with a spread-controlled pan per band. The cutoff modulation of each band
 * comes from two LFOs and an envelope follower and is routed by the mode (0..2). In mode 0 all
 * three bands share BP1's signal. Drive, resonance, spread, LFO depth and envelope depth each
 * glide on a ramp that steps once per host block. The setters store atomics or pass values
 * straight to the follower; process reads the values at the start of the block.
 */
#include "QvTarvex_FilterModeEngine_Reso.h"
#include "shared_dsp/SineDrive.h"
#include "shared_dsp/ValueCurves.h"

namespace
{
// The local order of the mode's parameters, the order of the engine's list of "reso_" IDs.
enum Parameter
{
    // This order must match the ID list in the constructor. firstDepthParam is 19.
    modeParam, bp1Param, bp2Param, bp3Param, cfSmoothParam, resoParam, spreadParam, lfoDepthParam, envDepthParam,
    driveOnParam, driveParam, lfoWaveParam, lfoRateParam, lfoSyncRateParam, lfoSyncParam, lfoPhaseParam,
    envAttackParam, envReleaseParam, envGainParam, firstDepthParam
};

// After the plain parameters: the depth IDs of targets 3 to 6 for MOD1, then for MOD2.
constexpr const char* depthNames[] = { "reso", "sprd", "lfodep", "envfdep" };
// There are four depth targets, each with two slots (MOD1, MOD2), so the depth IDs take local
// indices 19..26.
constexpr int numDepthTargets = 4;
} // namespace

QvTarvex_FilterModeEngine_Reso::QvTarvex_FilterModeEngine_Reso()
    : spreadTable ([] (float x) { return std::sqrt (x); }, 0.0f, 1.0f, 128)
{
    parameterIds.addArray ({ "reso_mode", "reso_bp1", "reso_bp2", "reso_bp3", "reso_cfsmooth", "reso_reso", "reso_sprd",
                             "reso_lfo_dep", "reso_envf_dep", "reso_drive_onoff", "reso_drive_drive", "reso_lfo_wave",
                             "reso_lfo_rate", "reso_lfo_syncrate", "reso_lfo_sync", "reso_lfo_phase", "reso_envf_atk",
                             "reso_envf_rel", "reso_envf_gain" });

    // slot is the outer loop, so 19..22 are the MOD1 depths and 23..26 the MOD2 depths, matching k
    // / 4 and k % 4 in setParameter.
    for (auto* slot : { "_mod1", "_mod2" })
        for (auto* name : depthNames)
            parameterIds.add (juce::String ("reso_") + name + slot);

    useTargetDepths (depths);
    initialise();
}

void QvTarvex_FilterModeEngine_Reso::initialise()
{
    setupOversampling (2, oversamplingFactorLog2, false, 512);

    // The glide is counted with the factor's log2, not the factor: the centres glide at half the
    // nominal time.
    for (auto& band : bands)
        band.setSmoothingRateFactor ((float) oversamplingFactorLog2);

    // Placeholder ramp lengths until prepare derives them from the host rate.
    setRampLengths (17, 39, 22);
    envelopeFollower.updateTimeCoefficient (0);
    envelopeFollower.updateTimeCoefficient (1);
    allocateBuffers (512);
    reset();
}

void QvTarvex_FilterModeEngine_Reso::allocateBuffers (int maxBlockSize)
{
    // Each band buffer holds twice the host block plus one sample.
    for (auto& buffer : bandBuffers)
        buffer.setSize (2, 2 * maxBlockSize + 1);

    // The three control channels hold LFO1, LFO2 and the envelope.
    controlBuffer.setSize (3, maxBlockSize);
}

void QvTarvex_FilterModeEngine_Reso::setRampLengths (int driveSteps, int spreadSteps, int lfoDepthSteps) noexcept
{
    restartRamp (driveSmoother, driveSteps, driveValue.load());
    restartRamp (resoSmoother, driveSteps, resoValue.load());
    restartRamp (spreadSmoother, spreadSteps, spreadValue.load());
    restartRamp (lfoDepthSmoother, lfoDepthSteps, lfoDepthValue.load());
}

void QvTarvex_FilterModeEngine_Reso::prepare (const juce::dsp::ProcessSpec& spec)
{
    processSpec = spec;
    setupOversampling ((int) spec.numChannels, oversamplingFactorLog2, false, (int) spec.maximumBlockSize);

    for (auto& lfo : lfos)
        lfo.prepare (spec);

    envelopeFollower.prepare (spec);
    allocateBuffers ((int) spec.maximumBlockSize);

    for (auto& band : bands)
        band.prepare (spec.sampleRate);

    // At 48 kHz the drive and resonance ramps take 19 blocks, the spread ramp 43 and the LFO depth
    // ramp 24.
    setRampLengths ((int) std::floor (spec.sampleRate * 0.0004), (int) std::floor (spec.sampleRate * 0.0009),
                    (int) std::floor (spec.sampleRate * 0.0005));

    // The spread's ramp has just jumped to its end, which no later block would pass on to the gains.
    updateSpreadGains (spreadSmoother.getCurrentValue());
    reset();
}

void QvTarvex_FilterModeEngine_Reso::reset() noexcept
{
    for (auto& band : bands)
        band.reset();

    for (auto& buffer : bandBuffers)
        buffer.clear();

    controlBuffer.clear();

    // The LFOs restart at phase 0 at the rate the knobs give now.
    applyLfoSettings();

    for (auto& lfo : lfos)
        lfo.reset();

    envelopeFollower.reset();

    if (oversampling != nullptr)
        oversampling->reset();
}

void QvTarvex_FilterModeEngine_Reso::setBpm (float bpm) noexcept
{
    // A NaN tempo, or any tempo below 10, becomes 10.
    const auto b = std::isnan (bpm) ? 10.0f : juce::jmax (bpm, 10.0f);

    for (auto& lfo : lfos)
        lfo.setBpm (b);
}

void QvTarvex_FilterModeEngine_Reso::applyLfoSettings() noexcept
{
    const auto sync = lfoSync.load();

    for (auto& lfo : lfos)
    {
        // The LFO settings are pushed to both LFOs on every call, so a knob change takes effect at
        // the next block.
        lfo.setWave ((float) lfoWave.load());
        lfo.setPhaseOffset (lfoPhaseOffset.load());
        lfo.setSyncIndex (lfoSyncIndex.load());
        lfo.setSync (sync);
    }

    // Free running, LFO2 runs at 1.3 times LFO1's rate; synced, both take the same row.
    if (! sync)
    {
        // The 0..1 knob is mapped onto 0.01..20 Hz.
        const auto hz = curveLogRange (lfoRateValue.load(), 0.01f, 20.0f);
        lfos[0].setRate (hz);
        lfos[1].setRate (1.3f * hz);
    }
}

void QvTarvex_FilterModeEngine_Reso::updateSpreadGains (float spread) noexcept
{
    // Spread 0 gives p = 0.5, so both gains are sqrt (0.5), about 0.707. Spread 0.9999 gives p of
    // about 0.98995, so A is about 0.995 and B about 0.100.
    const auto p = spread * 0.49f + 0.5f;
    spreadGainA = spreadTable (p);
    spreadGainB = spreadTable (1.0f - p);
}

void QvTarvex_FilterModeEngine_Reso::process (const juce::dsp::ProcessContextReplacing<float>& context,
                                             const juce::AudioBuffer<float>& modSource,
                                             float ppqPosition, bool isPlaying, int numSamples) noexcept
{
    const auto& hostBlock = context.getOutputBlock();
    // n is clamped to the control buffer and to the modulation channels, so every per-sample write
    // stays inside them.
    const auto n = juce::jmin (numSamples, (int) hostBlock.getNumSamples(), controlBuffer.getNumSamples(),
                               (int) modTargetBlock.getNumSamples());

    // The modulation block must hold a channel for each target.
    if (oversampling == nullptr || n <= 0 || hostBlock.getNumChannels() < 2
        || modTargetBlock.getNumChannels() < (size_t) numTargets)
        return;

    auto block = hostBlock.getSubsetChannelBlock (0, 2).getSubBlock (0, (size_t) n);
    const auto modulationOf = [this, n] (Target t)
    {
        return blockModulation (modTargetBlock.getChannelPointer ((size_t) t), n);
    };

    applyLfoSettings();
    // The targets must be rendered before modulationOf reads them.
    renderModulation (modSource, n);
    const auto rampSteps = rampClock.stepsFor (n);

    // The input is scaled by 0.7 before everything else; the envelope follower also sees this
    // scaled level.
    block.multiplyBy (0.7f);
    auto up = oversampling->processSamplesUp (block);
    const auto upSamples = (int) up.getNumSamples();

    // The drive's ramp moves on whether the drive is on or not. Every ramp here steps once per block
    // and moves sample by sample within it (BlockRamp.h).
    driveSmoother.setTargetValue (driveValue.load());
    // The drive span is mapped by x * x * 29 + 1, so drive 0 gives 1, drive 0.5 gives 8.25 and
    // drive 1 gives 30.
    const auto d = nextBlockSpan (driveSmoother, rampSteps);

    if (driveOn.load())
        applySineDrive (juce::dsp::ProcessContextReplacing<float> (up), d.mapped ([] (float x) { return x * x * 29.0f + 1.0f; }));

    if (isPlaying)
        for (auto& lfo : lfos)
            lfo.syncToPpq (ppqPosition);

    auto lfoDepthTargetValue = lfoDepthValue.load();

    if (depths[lfoDepthTarget].isActive())
        lfoDepthTargetValue = juce::jlimit (0.0f, 1.0f, modulationOf (lfoDepthTarget) + lfoDepthTargetValue);

    lfoDepthSmoother.setTargetValue (lfoDepthTargetValue);
    const auto lfoDepthSpan = nextBlockSpan (lfoDepthSmoother, rampSteps).mapped ([] (float x) { return juce::jlimit (0.0f, 1.0f, x); });
    // The larger end of the span is used, so a depth ramping to or from 0 still counts as nonzero
    // in the checks below.
    const auto lfoDepth = juce::jmax (lfoDepthSpan.start, lfoDepthSpan.end);

    const auto mode = juce::jlimit (0, 2, routingMode.load());
    auto* lfo1 = controlBuffer.getWritePointer (0);
    auto* lfo2 = controlBuffer.getWritePointer (1);
    auto* envelope = controlBuffer.getWritePointer (2);

    lfos[0].render (lfo1, n);
    // LFO1 is scaled by the depth ramp, which moves sample by sample.
    lfoDepthSpan.multiply (lfo1, n);

    // LFO2 is bipolar (2 x lfo - 1, times the depth); in mode 0 nothing uses it and its phase stands still.
    if (mode != 0)
    {
        lfos[1].render (lfo2, n);
        juce::FloatVectorOperations::multiply (lfo2, 2.0f, n);
        juce::FloatVectorOperations::add (lfo2, -1.0f, n);
        lfoDepthSpan.multiply (lfo2, n);
    }

    auto envDepthTargetValue = envDepthValue.load();

    if (depths[envDepthTarget].isActive())
        envDepthTargetValue = juce::jlimit (-1.0f, 1.0f, modulationOf (envDepthTarget) + envDepthTargetValue);

    envDepthSmoother.setTargetValue (envDepthTargetValue);
    const auto envDepthSpan = nextBlockSpan (envDepthSmoother, rampSteps).mapped ([] (float x) { return juce::jlimit (-1.0f, 1.0f, x); });
    // A flat span gives its value. A moving span gives 1, which only marks the depth as nonzero,
    // so the follower runs and the envelope is added.
    const auto envDepth = envDepthSpan.isFlat() ? envDepthSpan.end : 1.0f;

    // The follower listens to the block at the host rate, after the input scaling.
    if (envDepth != 0.0f)
    {
        // The follower runs only while the envelope is used. Otherwise the envelope channel is
        // left stale, and no code below reads it.
        envelopeFollower.process (envelope, juce::dsp::AudioBlock<const float> (block), n);
        envDepthSpan.multiply (envelope, n);
    }

    // The band modulation signals, clipped to -1..1; in mode 0 all three bands read BP1's.
    float* bandModulation[3];

    for (int b = 0; b < 3; ++b)
    {
        // The band modulation signals are written into the first three modulation channels and
        // cleared on every block, so nothing carries over from the rendered targets.
        bandModulation[b] = modTargetBlock.getChannelPointer ((size_t) b);
        juce::FloatVectorOperations::clear (bandModulation[b], n);
    }

    if (lfoDepth != 0.0f || envDepth != 0.0f)
    {
        const auto route = [&] (float* dest, const float* lfo, float lfoSign)
        {
            if (lfoDepth > 0.0f)
                juce::FloatVectorOperations::addWithMultiply (dest, lfo, lfoSign, n);

            if (envDepth != 0.0f)
                juce::FloatVectorOperations::add (dest, envelope, n);

            juce::FloatVectorOperations::clip (dest, dest, -1.0f, 1.0f, n);
        };

        route (bandModulation[0], lfo1, 1.0f);

        // Mode 1: BP2 takes LFO2 and BP3 takes inverted LFO1. Mode 2: BP2 takes inverted LFO1 and
        // BP3 takes LFO2.
        if (mode == 1)
        {
            route (bandModulation[1], lfo2, 1.0f);
            route (bandModulation[2], lfo1, -1.0f);
        }
        else if (mode == 2)
        {
            route (bandModulation[1], lfo1, -1.0f);
            route (bandModulation[2], lfo2, 1.0f);
        }
    }

    if (mode == 0)
        bandModulation[1] = bandModulation[2] = bandModulation[0];

    auto resoTargetValue = resoValue.load();

    if (depths[resonanceTarget].isActive())
        resoTargetValue = juce::jlimit (0.0f, 1.0f, modulationOf (resonanceTarget) + resoTargetValue);

    resoSmoother.setTargetValue (resoTargetValue);
    const auto reso = nextBlockSpan (resoSmoother, rampSteps).mapped ([] (float x) { return juce::jlimit (0.0f, 1.0f, x); });

    auto spreadTargetValue = spreadValue.load();

    if (depths[spreadTarget].isActive())
        spreadTargetValue = juce::jlimit (0.0f, 0.9999f, modulationOf (spreadTarget) + spreadTargetValue);

    spreadSmoother.setTargetValue (spreadTargetValue);
    // The gains from before this block are kept as the start of the per-sample move.
    const auto spreadFromA = spreadGainA, spreadFromB = spreadGainB;
    // isSmoothing is read before the ramp steps, so the block that takes the last step to the
    // target still counts as moving.
    const auto spreadMoves = spreadSmoother.isSmoothing();

    if (spreadMoves)
        updateSpreadGains (nextBlockValue (spreadSmoother, rampSteps));

    // Each band filters the same driven input.
    const auto glide = glideValue.load();
    const juce::dsp::AudioBlock<const float> driven (up);
    const float* wet[3][2];

    for (int b = 0; b < 3; ++b)
    {
        // Each band's cutoff and glide are read again from the knobs on every block.
        bands[(size_t) b].setCutoff (bandCutoffs[(size_t) b].load());
        bands[(size_t) b].setGlideTime (glide);

        juce::dsp::AudioBlock<float> out (bandBuffers[b]);
        out = out.getSubBlock (0, (size_t) upSamples);
        bands[(size_t) b].process (driven, out, bandModulation[b], reso, upSamples);
        wet[b][0] = out.getChannelPointer (0);
        wet[b][1] = out.getChannelPointer (1);
    }

    // The band that carries LFO2 (BP1 in mode 0) sits in the centre, the other two spread apart.
    // A moving spread's gains move sample by sample from the last block's.
    constexpr auto c = 0.707f;
    struct Gains { float left[3], right[3]; };
    const auto gainsFor = [mode] (float a, float bGain)
    {
        // Each row is a mode and each column a band. The mode's centre band gets 0.707 on both
        // sides, while the other two get a and b mirrored between left and right. With spread 0
        // every gain is 0.707.
        const float leftGains[3][3] = { { c, a, bGain }, { a, c, bGain }, { a, bGain, c } };
        const float rightGains[3][3] = { { c, bGain, a }, { bGain, c, a }, { bGain, a, c } };
        Gains g;

        for (int k = 0; k < 3; ++k)
        {
            g.left[k] = leftGains[mode][k];
            g.right[k] = rightGains[mode][k];
        }

        return g;
    };

    auto* left = up.getChannelPointer (0);
    auto* right = up.getChannelPointer (1);

    if (spreadMoves)
    {
        const BlockRampSpan spreadA { spreadFromA, spreadGainA }, spreadB { spreadFromB, spreadGainB };

        for (int j = 0; j < upSamples; ++j)
        {
            // The gains move from the previous block's values to this block's values across the
            // oversampled samples.
            const auto g = gainsFor (spreadA.at (j, upSamples), spreadB.at (j, upSamples));
            left[j] = g.left[0] * wet[0][0][j] + g.left[1] * wet[1][0][j] + g.left[2] * wet[2][0][j];
            right[j] = g.right[0] * wet[0][1][j] + g.right[1] * wet[1][1][j] + g.right[2] * wet[2][1][j];
        }
    }
    else
    {
        const auto g = gainsFor (spreadGainA, spreadGainB);
        const auto* gl = g.left;
        const auto* gr = g.right;

        for (int j = 0; j < upSamples; ++j)
        {
            // The mix overwrites the driven input in place. The bands have already consumed that
            // input.
            left[j] = gl[0] * wet[0][0][j] + gl[1] * wet[1][0][j] + gl[2] * wet[2][0][j];
            right[j] = gr[0] * wet[0][1][j] + gr[1] * wet[1][1][j] + gr[2] * wet[2][1][j];
        }
    }

    // The mix is downsampled back into the host block.
    oversampling->processSamplesDown (block);
    // Together with the 0.7 input scaling, the overall gain is 0.7 x 1.85 = 1.295.
    block.multiplyBy (1.85f);
}

void QvTarvex_FilterModeEngine_Reso::setParameter (int localIndex, float value) noexcept
{
    switch (localIndex)
    {
        // The mode is clamped to 0..2 when stored, and process clamps it again.
        case modeParam:        routingMode.store (juce::jlimit (0, 2, (int) value)); break;
        case bp1Param:
        case bp2Param:
        case bp3Param:         bandCutoffs[(size_t) (localIndex - bp1Param)].store (value); break;
        case cfSmoothParam:    glideValue.store (value); break;
        case resoParam:        resoValue.store (value); break;
        case spreadParam:      spreadValue.store (value); break;
        case lfoDepthParam:    lfoDepthValue.store (value); break;
        // The 0..1 knob becomes a depth of -1..1, with 0.5 giving no envelope modulation.
        case envDepthParam:    envDepthValue.store (2.0f * value - 1.0f); break;
        case driveOnParam:     driveOn.store (value > 0.0f); break;
        case driveParam:       driveValue.store (value); break;
        case lfoWaveParam:     lfoWave.store ((int) value); break;
        case lfoRateParam:     lfoRateValue.store (value); break;
        case lfoSyncRateParam: lfoSyncIndex.store ((int) value); break;
        case lfoSyncParam:     lfoSync.store (value > 0.0f); break;
        case lfoPhaseParam:    lfoPhaseOffset.store (value); break;
        // The follower's settings are set here on the parameter thread, not picked up at block
        // start like the other values.
        case envAttackParam:   envelopeFollower.setAttack (value); break;
        case envReleaseParam:  envelopeFollower.setRelease (value); break;
        case envGainParam:     envelopeFollower.setGain (value); break;
        default:
            if (localIndex >= firstDepthParam && localIndex < firstDepthParam + 2 * numDepthTargets)
            {
                const auto k = localIndex - firstDepthParam;
                // For example, index 24 gives k = 5, which is the second depth name (sprd) in slot
                // 5 / 4 = 1, MOD2.
                depths[(size_t) (resonanceTarget + k % numDepthTargets)].setFromParameter (k / numDepthTargets, value);
            }
            break;
    }
}

void QvTarvex_FilterModeEngine_Reso::setModulationBuffers (float* const* channels, int numSamples, int numChannels)
{
    // The block is a view onto the caller's channels, so those channels must stay valid while
    // process uses them.
    modTargetBlock = juce::dsp::AudioBlock<float> (channels, (size_t) numChannels, (size_t) numSamples);
}

void QvTarvex_FilterModeEngine_Reso::renderModulation (const juce::AudioBuffer<float>& modSource, int numSamples) noexcept
{
    renderTargets (modTargetBlock, modSource, numSamples);
}
