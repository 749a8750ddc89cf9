#pragma once

#include "QvMod_ModBufHandler.h"
#include "engine/BlockRamp.h"

#include <array>
#include <unordered_map>

// The interface through which the main engine drives the five filter modes.
//
// The engine builds all five once (state-variable filter, resonator, crossover, dual, vowel: the order
// of "filt_mode"), hands each the same ten-channel modulation target buffer and prepares them all; per
// block it asks the selected mode for its latency, resets it after a mode change and runs it. Only the
// selected mode writes and reads the shared target buffer in a block, one channel per modulated target.
//
// Threads: construction on the message thread; prepare in the host's prepare call; process, reset,
// setBpm and getLatencySamples on the audio thread; parameterChanged on whichever thread changed the
// parameter, where a mode only stores atomics and smoother targets that the audio thread applies at the
// start of its next block.
//
// Modes that oversample use one framework 2x half-band polyphase IIR oversampler (not max quality). The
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
    virtual void parameterChanged (const juce::String& id, float value) = 0;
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

    // Stores a depth parameter's value into the target the depth map gives; other IDs change nothing.
    void setModDepth (const juce::String& id, float value);

protected:
    struct DepthKey
    {
        int target = 0;
        int slot = 0;   // 0 MOD1, 1 MOD2
    };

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

    // Adds "<prefix>_mod1" and "<prefix>_mod2" for a target to the depth map.
    void addDepthIds (const juce::String& prefix, int target);

    // The pattern of every renderModulation: each target with a depth gets its mixed modulation in its
    // channel of targets; the channel of a target without depth is cleared (the block's samples only).
    void renderTargets (const juce::dsp::AudioBlock<float>& targets,
                        const juce::AudioBuffer<float>& modSource, int numSamples) const noexcept;

    juce::dsp::ProcessSpec processSpec { 44100.0, 512, 2 };
    int oversamplingFactorLog2 = 1;
    std::unique_ptr<juce::dsp::Oversampling<float>> oversampling;
    juce::dsp::AudioBlock<float> modTargetBlock;
    std::unordered_map<juce::String, DepthKey> depthMap;
    ModTargetDepth* targetDepths = nullptr;
    int numTargetDepths = 0;

    // Block-counted knob ramps take rampClock.stepsFor (numSamples) steps per block (BlockRamp.h).
    BlockRampClock rampClock;

private:
    JUCE_DECLARE_NON_COPYABLE (QvTarvex_FilterMode_Base)
};
