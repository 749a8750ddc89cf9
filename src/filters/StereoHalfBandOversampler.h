#pragma once

#include <juce_dsp/juce_dsp.h>

#include <vector>

// Twice the rate and back with the framework's half-band polyphase IIR filters (what
// juce::dsp::Oversampling does with one filterHalfBandPolyphaseIIR stage), computing the channels of a
// pair side by side.
//
// Each path of the filter is a chain of first-order all-pass sections whose states carry from sample to
// sample, so one channel is a long chain of dependent operations; the framework runs the channels one
// after the other. Here the two channels of a pair go through the same loop, their chains overlap, and a
// stereo block costs little more than one channel did. The coefficients are the framework's own design
// (the same transition widths and stopband levels), every channel sees the same operations in the same
// order, and the states are snapped to zero as the framework snaps them, so the output equals the
// framework's to the bit. The latency is the figure the framework reports for the same filters.
//
// Construction and initProcessing allocate (message thread or prepare); the rest runs on the audio
// thread and allocates nothing.
class StereoHalfBandOversampler
{
public:
    StereoHalfBandOversampler (int numChannels, bool isMaxQuality);

    // Sizes the oversampled buffer for blocks of up to maxSamples host samples and resets.
    void initProcessing (int maxSamples);
    void reset() noexcept;

    // Filters the input into the oversampled buffer and returns its first 2 x n samples.
    juce::dsp::AudioBlock<float> processSamplesUp (const juce::dsp::AudioBlock<const float>& input) noexcept;

    // Filters the oversampled buffer (as processSamplesUp left it, processed in place) down into output.
    void processSamplesDown (juce::dsp::AudioBlock<float>& output) noexcept;

    float getLatencyInSamples() const noexcept { return latency; }
    static constexpr int getOversamplingFactor() noexcept { return 2; }

private:
    // One direction's all-pass coefficients, the direct path first, and per channel one state per section.
    struct Filter
    {
        std::vector<float> coefficients;
        int directSections = 0;
        std::vector<float> states;   // section-major: states[section x channels + channel]

        void design (float transitionWidth, float stopbandDb);
        void snapStates() noexcept;
    };

    const int numChannels;
    Filter up, down;
    std::vector<float> downDelay;   // per channel, the delayed path's last output
    juce::AudioBuffer<float> buffer;
    float latency = 0.0f;
};
