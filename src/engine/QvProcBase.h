#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

// A framework audio processor that is never registered with a host: the plug-in's processor drives it
// directly. It lends the engine the framework's play-head and latency fields.
class QvProcBase : public juce::AudioProcessor
{
public:
    QvProcBase() = default;

    virtual void initialise() = 0;
    virtual void process (const juce::dsp::ProcessContextReplacing<float>&, juce::AudioBuffer<float>&) {}
    virtual void setBpm (float newBpm) { bpm = newBpm; }
    virtual void parameterChanged (const juce::String&, float) {}

    const juce::String getName() const override { return "QV-Tarvex"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

protected:
    juce::dsp::ProcessSpec processSpec { 1000.0, 10, 2 };
    float bpm = 10.0f;
    bool playHeadShared = false;
};
