#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

// A first- or second-order IIR section in transposed direct form II with the state of up to two channels
// (the framework's IIR filter arithmetic). Its designs write the coefficients in place, so effect units
// may retune it on the audio thread without touching the heap. Corner frequencies are kept below 0.45 of
// the sample rate, where the bilinear designs would otherwise turn unstable (a 14 kHz corner at 22.05 kHz).
class FxIirFilter
{
public:
    static constexpr int maxChannels = 2;

    void setFirstOrderLowPass (double sampleRate, float hz) noexcept;
    void setFirstOrderHighPass (double sampleRate, float hz) noexcept;
    void setLowShelf (double sampleRate, float hz, float q, float gainFactor) noexcept;
    void setHighShelf (double sampleRate, float hz, float q, float gainFactor) noexcept;

    // Raw coefficients {b0, b1, a0, a1} or {b0, b1, b2, a0, a1, a2}; normalised by a0 here.
    void setCoefficients (const std::array<float, 4>& c) noexcept;
    void setCoefficients (const std::array<float, 6>& c) noexcept;

    void reset() noexcept;

    // Sets states within 1e-8 of zero to exactly 0; for users of processSample, after their block.
    void flushDenormals() noexcept;

    float processSample (float x, int channel) noexcept
    {
        auto& s = state[(size_t) channel];
        const auto y = b0 * x + s[0];
        s[0] = b1 * x - a1 * y + s[1];
        s[1] = b2 * x - a2 * y;
        return y;
    }

    // Filters n samples of one channel's data in place; states within 1e-8 of zero are flushed after it.
    void process (float* data, int n, int channel) noexcept;

    // Every channel of the block (two at most), over its first n samples.
    void process (const juce::dsp::AudioBlock<float>& block, int n) noexcept;

    // The two filters one after the other over every channel of the block (two at most): one loop
    // that runs the channels side by side, so their recursions overlap.
    static void processCascade (std::array<FxIirFilter, 2>& filters, const juce::dsp::AudioBlock<float>& block, int n) noexcept;

    bool isFirstOrder() const noexcept { return b2 == 0.0f && a2 == 0.0f; }

    static float clampCorner (double sampleRate, float hz) noexcept;

private:
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    std::array<std::array<float, 2>, maxChannels> state {};
};

// The filters a slot lends its units. The pairs run over the whole block (one state per channel); the
// bank holds four single-channel filters that units run sample by sample in their feedback paths.
using FxFilterPair = std::array<FxIirFilter, 2>;
using FxFilterBank = std::array<FxIirFilter, 4>;
