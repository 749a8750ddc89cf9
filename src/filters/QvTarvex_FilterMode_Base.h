#pragma once

#include "shared_dsp/QvMod_ModBufHandler.h"
#include "StereoHalfBandOversampler.h"
#include "shared_dsp/BlockRamp.h"

#include <array>

// The interface through which the main engine drives the five filter modes.
//
// The engine builds all five once (state-variable filter, resonator, crossover, dual, vowel: the order
// of "filt_mode"), hands each the same ten-channel modulation target buffer and prepares them all; per
// block it asks the selected mode for its latency, resets it after a mode change and runs it. Only the
// selected mode writes and reads the shared target buffer in a block, one channel per modulated target.
//
// Parameters: each mode (and each unit inside one) keeps its IDs in parameterIds in a fixed local order
// and takes a value by that local index in setParameter, a switch that only stores. The engine routes by
// a table built once, so no string is compared on the audio thread; parameterChanged, the lookup by ID,
// serves callers that hold only an ID.
//
// Threads: construction on the message thread; prepare in the host's prepare call; process, reset,
// setBpm and getLatencySamples on the audio thread; setParameter on whichever thread changed the
// parameter, where a mode only stores atomics and smoother targets that the audio thread applies at the
// start of its next block.
//
// Modes that oversample use the framework's 2x half-band polyphase IIR filters (not max quality), run by
// StereoHalfBandOversampler with both channels side by side and the framework's output to the bit. The
// latency they report is that oversampler's own figure truncated to an integer, read from the framework
// rather than assumed, so it stays right whatever the framework version computes.
class QvTarvex_FilterMode_Base : public QvMod_ModBufHandler
{
public:
    QvTarvex_FilterMode_Base() = default;
    ~QvTarvex_FilterMode_Base() override;

    virtual void setBpm (float) noexcept {}
    virtual void reset() noexcept {}
    virtual void prepare (const juce::dsp::ProcessSpec& spec) = 0;
    virtual void process (const juce::dsp::ProcessContextReplacing<float>& context,
                          const juce::AudioBuffer<float>& modSource,
                          float ppqPosition, bool isPlaying, int numSamples) noexcept
    {
        juce::ignoreUnused (context, modSource, ppqPosition, isPlaying, numSamples);
    }

    // localIndex: the position of the ID in getParameterIds(); value in the parameter's raw range. Any
    // other index changes nothing.
    virtual void setParameter (int localIndex, float value) noexcept = 0;
    const juce::StringArray& getParameterIds() const noexcept { return parameterIds; }
    void parameterChanged (const juce::String& id, float value) { setParameter (parameterIds.indexOf (id), value); }

    virtual void setModulationBuffers (float* const* channels, int numSamples, int numChannels)
    {
        juce::ignoreUnused (channels, numSamples, numChannels);
    }
    virtual int getLatencySamples() noexcept { return 0; }

    // How the wet signal went through 2x oversamplers: passes in a row, and the whole-sample latency
    // each reports. The engine lines the dry path up with it (DryPathAligner). A mode with one
    // oversampler that all its audio passes has one pass; one without has none.
    struct WetPath
    {
        int oversamplerPasses = 0;
        int latencyPerPass = 0;
    };

    virtual WetPath getWetPath() noexcept { return { oversampling != nullptr ? 1 : 0, getOversamplingLatency() }; }
    virtual void setupOversampling (int numChannels, int factorLog2, bool isMaxQuality, int maxBlockSize);
    virtual void initialise() = 0;
    virtual void renderModulation (const juce::AudioBuffer<float>& modSource, int numSamples) noexcept = 0;

protected:
    // The oversampler's reported latency truncated to whole samples; 0 before it exists.
    int getOversamplingLatency() const noexcept;

    // Each mode points the base at its per-target depth records, indexed by target number.
    template <size_t N>
    void useTargetDepths (std::array<ModTargetDepth, N>& depths) noexcept
    {
        targetDepths = depths.data();
        numTargetDepths = (int) N;
    }

    // The modulation a block applies to a control that moves once per block: the mean of the target
    // channel's first and last values (the first alone in an empty block).
    // The first channels and samples of a work buffer, as the block being processed sees them.
    static juce::dsp::AudioBlock<float> workBlock (juce::AudioBuffer<float>& buffer, size_t channels, int numSamples) noexcept
    {
        return juce::dsp::AudioBlock<float> (buffer).getSubsetChannelBlock (0, channels).getSubBlock (0, (size_t) numSamples);
    }

    static float blockModulation (const float* target, int numSamples) noexcept
    {
        return numSamples > 0 ? 0.5f * (target[0] + target[numSamples - 1]) : target[0];
    }

    // Sets a linear ramp's length in steps and puts it at rest on value, where its knob stands, so that
    // a prepare never glides in from an old setting.
    static void restartRamp (juce::SmoothedValue<float>& ramp, int steps, float value) noexcept
    {
        ramp.reset (steps);
        ramp.setCurrentAndTargetValue (value);
    }

    // Stores the value of the k-th depth ID of a run laid out as every target's "_mod1", then every
    // target's "_mod2" (targets counted from firstTarget); k outside the run changes nothing.
    void setDepthInRun (int k, int firstTarget, int numTargetsInRun, float value) noexcept;

    // The pattern of every renderModulation: each target with a depth gets its mixed modulation in its
    // channel of targets; the channel of a target without depth is cleared (the block's samples only).
    void renderTargets (const juce::dsp::AudioBlock<float>& targets,
                        const juce::AudioBuffer<float>& modSource, int numSamples) const noexcept;

    juce::dsp::ProcessSpec processSpec { 44100.0, 512, 2 };
    int oversamplingFactorLog2 = 1;
    std::unique_ptr<StereoHalfBandOversampler> oversampling;
    juce::dsp::AudioBlock<float> modTargetBlock;
    juce::StringArray parameterIds;
    ModTargetDepth* targetDepths = nullptr;
    int numTargetDepths = 0;

    // Block-counted knob ramps take rampClock.stepsFor (numSamples) steps per block (BlockRamp.h).
    BlockRampClock rampClock;

private:
    JUCE_DECLARE_NON_COPYABLE (QvTarvex_FilterMode_Base)
};
