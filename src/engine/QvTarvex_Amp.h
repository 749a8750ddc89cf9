#pragma once

#include "shared_dsp/BlockRamp.h"
#include "shared_dsp/QvMod_ModBufHandler.h"
#include "shared_dsp/SmoothingLowPass.h"

// The level and pan stage after the equaliser; both can follow MOD1 and MOD2 per sample.
//
// Level: unmodulated, the gain is 24 x sqrt (level) - 24 dB (0 dB at 1, -24 dB at 0, never silent),
// ramping per sample over 20 ms. With a level depth set, the gain is linear instead:
// clip (level + lowpass20Hz (modulation), 0, 1.05), the level gliding there over the same 20 ms.
// Pan: left = sqrt (1 - p), right = sqrt (p) from a 256-point table, the pan ramping over
// floor (rate x 0.0004) blocks, sample by sample within each (BlockRamp.h); with a pan depth set, p + modulation is clipped to 0..1 and then
// low-passed at 20 Hz per sample. Both channels then leave multiplied by 1.2.
//
// setParameter runs on whichever thread changed the parameter and only stores atomics; the audio
// thread applies them at the start of each block. parameterChanged looks an ID up and calls it.
class QvTarvex_Amp : public QvMod_ModBufHandler
{
public:
    QvTarvex_Amp();

    // localIndex: the position of the ID in getParameterIds(); other indices change nothing.
    void setParameter (int localIndex, float value) noexcept;
    void parameterChanged (const juce::String& id, float value);
    const juce::StringArray& getParameterIds() const noexcept { return parameterIds; }
    void prepare (const juce::dsp::ProcessSpec& spec);
    void process (const juce::dsp::ProcessContextReplacing<float>& context,
                  const juce::AudioBuffer<float>& modSource, int numSamples) noexcept;
    void reset() noexcept;

private:
    void setSmoothingFilters (double sampleRate);

    const juce::StringArray parameterIds;
    juce::dsp::ProcessSpec processSpec { 44100.0, 512, 2 };
    std::atomic<float> level { 1.0f };
    ModTargetDepth levelDepth;
    std::atomic<float> pan { 0.5f };
    ModTargetDepth panDepth;
    juce::dsp::Gain<float> levelGain;
    juce::SmoothedValue<float> levelRamp { 1.0f };   // the level the modulated path adds, per sample
    juce::AudioBuffer<float> modBuffer;       // channel 0 level modulation, channel 1 pan modulation
    juce::AudioBuffer<float> panGainBuffer;   // channel 0 left gains, channel 1 right gains
    juce::SmoothedValue<float> panSmoother { 0.5f };
    BlockRampClock rampClock;
    juce::dsp::LookupTableTransform<float> panLaw;
    SmoothingLowPass levelSmoothingFilter, panSmoothingFilter;
    const float smoothingCutoff = 20.0f;
};
