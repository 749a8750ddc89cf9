#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_dsp/juce_dsp.h>

class QvMod_MPEnv;

// The modulator bank: two modulation slots (MOD1, MOD2), each rendering one block of values 0..1 into
// its channel of the engine's modSourceBuffer. This is the bank's place until its modulator units
// exist: it keeps the bank's operations and renders 0 in both channels, which moves no target whatever
// the depths are.
class QvModEngine
{
public:
    static constexpr int numSlots = 2;
    static constexpr int numKinds = 5;   // LFO, step LFO, step sequencer, envelope follower, multi-point envelope

    QvModEngine();

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;
    void setParameter (const juce::String& id, float value);
    void setBpm (float bpm) noexcept;
    void retrigger() noexcept;

    // Renders numSamples values of each slot into its channel of modSourceBuffer (0 MOD1, 1 MOD2).
    void process (juce::AudioBuffer<float>& modSourceBuffer, const juce::dsp::ProcessContextReplacing<float>& audio,
                  float ppqPosition, bool isPlaying, int numSamples) noexcept;

    QvMod_MPEnv* getMpEnvUnit (int slot) const noexcept;
    juce::String getMpEnvStateString (int slot) const;
    void setMpEnvStateString (int slot, const juce::String& text);
    juce::Value getUnitDisplayValue (int slot, int kind);
    juce::Value getSlotDisplayValue (int slot);

private:
    juce::dsp::ProcessSpec processSpec { 44100.0, 10, 1 };
    juce::Value displayValues[numSlots][numKinds];
};
