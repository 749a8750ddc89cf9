#pragma once

#include "HostedPlugin.h"

namespace qvhost
{
// Generated test signals: "sine:<Hz>", "noise", "impulse", "silence".
juce::AudioBuffer<float> makeSignal (const juce::String& spec, double sampleRate, int numSamples, int channels = 2);

// A parameter change the render makes just before it processes a block (blocks counted from 0).
struct ScheduledChange
{
    int block = 0;
    int parameterIndex = 0;
    float normalisedValue = 0.0f;
};

struct RenderSettings
{
    int blockSize = 512;
    bool withTransport = false;   // hand a play head that advances with the audio
    Transport transport;          // its start
    std::vector<ScheduledChange> changes;   // automation during the render
};

// Runs the whole input through the plug-in block by block and returns the output, setting the scheduled
// parameter changes on the way as a host's automation does. Input channels beyond the plug-in's inputs
// are ignored; missing ones are silent.
juce::AudioBuffer<float> render (HostedPlugin& plugin, const juce::AudioBuffer<float>& input,
                                 double sampleRate, const RenderSettings& settings);

struct Levels
{
    float peakDb[2] {};
    float rmsDb[2] {};
    int nonFinite = 0;
};

Levels measure (const juce::AudioBuffer<float>& buffer);
float toDb (float gain);

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate);
bool readWav (const juce::File& file, juce::AudioBuffer<float>& buffer, double& sampleRate);
} // namespace qvhost
