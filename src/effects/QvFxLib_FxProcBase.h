#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

// A framework audio processor that is never hosted: the effect slots use its play-head field and are
// driven directly by the main engine through the operations below.
class QvFxLib_FxProcBase : public juce::AudioProcessor
{
public:
    QvFxLib_FxProcBase() = default;

    virtual void initialise() {}
    virtual void prepare (const juce::dsp::ProcessSpec&) {}
    virtual void process (const juce::dsp::ProcessContextReplacing<float>&) noexcept {}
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
    float tempo = 120.0f;
};
