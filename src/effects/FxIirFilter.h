#pragma once

#include "shared_dsp/TptFilterSection.h"

#include <array>

// A first- or second-order filter of up to two channels with the designs the effect units use: the
// bilinear first-order low-pass and high-pass and the framework's (audio EQ cookbook) low and high
// shelves. It runs on the trapezoidal state-variable structure (TptFilterSection), so a unit may retune
// it on the audio thread without touching the heap, and a block it filters after a new design glides
// from the old coefficients to the new ones instead of stepping: a knob that moves a tone or shelf
// filter never clicks. Corner frequencies are kept below 0.45 of the sample rate, where the bilinear
// designs would otherwise turn unstable (a 14 kHz corner at 22.05 kHz).
class FxIirFilter : public TptFilterSection
{
public:
    void setFirstOrderLowPass (double sampleRate, float hz) noexcept { setDesign (firstOrderLowPass (sampleRate, hz)); }
    void setFirstOrderHighPass (double sampleRate, float hz) noexcept { setDesign (firstOrderHighPass (sampleRate, hz)); }

    void setLowShelf (double sampleRate, float hz, float q, float gainFactor) noexcept
    {
        setDesign (lowShelf (sampleRate, hz, q, gainFactor));
    }

    void setHighShelf (double sampleRate, float hz, float q, float gainFactor) noexcept
    {
        setDesign (highShelf (sampleRate, hz, q, gainFactor));
    }

    // Every channel of the block (two at most), over its first n samples.
    void process (const juce::dsp::AudioBlock<float>& block, int n) noexcept
    {
        float* channels[2] { block.getChannelPointer (0), block.getNumChannels() > 1 ? block.getChannelPointer (1) : nullptr };
        TptFilterSection::process (channels, juce::jmin ((int) block.getNumChannels(), maxChannels), n);
    }

    // The two filters one after the other over every channel of the block (two at most): one loop
    // that runs the channels side by side, so their recursions overlap.
    static void processCascade (std::array<FxIirFilter, 2>& filters, const juce::dsp::AudioBlock<float>& block, int n) noexcept
    {
        float* channels[2] { block.getChannelPointer (0), block.getNumChannels() > 1 ? block.getChannelPointer (1) : nullptr };
        TptFilterSection::processCascade (filters[0], filters[1], channels, juce::jmin ((int) block.getNumChannels(), maxChannels), n);
    }
};

// The filters a slot lends its units. The pairs run over the whole block (one state per channel); the
// bank holds four single-channel filters that units run sample by sample in their feedback paths.
using FxFilterPair = std::array<FxIirFilter, 2>;
using FxFilterBank = std::array<FxIirFilter, 4>;
