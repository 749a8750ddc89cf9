#pragma once

#include <juce_dsp/juce_dsp.h>

// Lines the dry path of the dry/wet mix up with a wet path that went through the framework's 2x
// half-band polyphase IIR oversampler (up, and back down), once per pass.
//
// That oversampler pair answers with the mean of two allpass chains, (P(z) + z^-1 Q(z)) / 2: P the
// direct-path sections of its up- and down-sampling filters, Q their delayed-path sections. In the
// passband the two agree, so the pair's phase is P's: neither a whole number of samples (2.34 samples at
// low frequencies) nor a constant delay. A dry path delayed by whole samples therefore combs with the
// wet one near the top of the band. The dry path takes P itself: the pair's phase within a hundredth of
// a degree below 0.43 x rate, and a flat magnitude at every frequency, so dry/wet 0 stays the input
// unchanged in level. P stands in for the oversampler's part of the reported latency (its truncated
// figure per pass); the engine delays the rest in whole samples.
//
// process runs on the audio thread and allocates nothing; the sections run in single precision, as the
// oversampler's own do.
class DryPathAligner
{
public:
    static constexpr int maxPasses = 2;
    static constexpr int maxChannels = 2;

    DryPathAligner();

    void reset() noexcept;

    // Runs the first numSamples samples of up to two channels through P, passes times (0 to maxPasses).
    void process (juce::dsp::AudioBlock<float>& block, int passes, int numSamples) noexcept
    {
        process (block, 0, passes, numSamples);
    }

    // The same through passes firstPass to endPass - 1 alone, each on its own state: the engine runs the
    // later passes on another signal while a filter-mode change moves the output from one latency to the
    // other.
    void process (juce::dsp::AudioBlock<float>& block, int firstPass, int endPass, int numSamples) noexcept;

    // Clears the state of passes firstPass to endPass - 1.
    void resetPasses (int firstPass, int endPass) noexcept;

    // The oversampler's design figures for a 2x stage that is not of maximum quality: transition width
    // and stopband of the up- and down-sampling filters, as the framework's oversampler sets them.
    static constexpr float upTransitionWidth = 0.06f, upStopbandDb = -70.0f;
    static constexpr float downTransitionWidth = 0.075f, downStopbandDb = -60.0f;

private:
    static constexpr int maxSections = 16;

    std::array<float, maxSections> coefficients {};
    int numSections = 0;
    float state[maxPasses][maxChannels][maxSections] {};
};
