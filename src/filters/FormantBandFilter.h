#pragma once

#include "TptBandPass.h"

// One formant band of a vowel voice: a band-pass at the host rate whose centre glides exponentially
// toward its target (the distance halves in about the glide time), on one or two channels. The
// coefficients follow the glide every 32 samples; damping is 1 / Q, so the peak gain is 1 / damping. A
// centre above rate / pi is held there; a target of 0 Hz gives silence. After prepare or reset the centre
// starts at 0 Hz and glides up to its first target.
//
// Audio thread, apart from setSmoothing, which only stores and takes effect at the next block.
class FormantBandFilter
{
public:
    void prepare (double sampleRate) noexcept;
    void reset() noexcept;

    // From the voice's "_smth": 2.4 to 30 ms over the lower half, 30 ms at the centre, up to 480 ms.
    void setSmoothing (float value) noexcept { glideTime.store (glideTimeFor (value)); }

    // Filters the first one or two channels of input into output (which may be the same block).
    void process (const juce::dsp::AudioBlock<const float>& input, const juce::dsp::AudioBlock<float>& output,
                  float targetFrequency, float damping, int numSamples) noexcept;

    float getSmoothedFrequency() const noexcept { return smoothedFrequency; }

    static float glideTimeFor (float value) noexcept;

private:
    template <size_t numChannels>
    void processChannels (const juce::dsp::AudioBlock<const float>& input, const juce::dsp::AudioBlock<float>& output,
                          float targetFrequency, float damping, int numSamples) noexcept;

    float sampleRate = 44100.0f;
    float inverseSampleRate = 1.0f / 44100.0f;
    float smoothedFrequency = 0.0f;
    float glideCoefficient = 0.0f;
    std::atomic<float> glideTime { 0.015f };
    TptBandPass filter;
};
