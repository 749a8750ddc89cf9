#pragma once

#include "shared_dsp/QvUnhostedProcessor.h"

// A framework audio processor that is never registered with a host: the plug-in's processor drives it
// directly. It lends the engine the framework's play-head and latency fields.
class QvProcBase : public QvUnhostedProcessor
{
public:
    QvProcBase() = default;

    virtual void initialise() = 0;
    virtual void process (const juce::dsp::ProcessContextReplacing<float>&, juce::AudioBuffer<float>&) {}
    virtual void setBpm (float newBpm) { bpm = newBpm; }
    virtual void parameterChanged (const juce::String&, float) {}

protected:
    juce::dsp::ProcessSpec processSpec { 1000.0, 10, 2 };
    float bpm = 10.0f;
    bool playHeadShared = false;
};
