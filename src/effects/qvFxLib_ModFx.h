#pragma once

#include "../engine/WaveShape.h"
#include "qvFxLib_DelayFxBase.h"
#include "qvFxLib_PhasorNoSync.h"

// Effect types 4, 5 and 6: one LFO-modulated fractional delay with feedback in three modes (0 chorus,
// 1 flanger, 2 comb) that differ in delay ranges, LFO shape and rate range, feedback path and tone.
// Each borrows 0.2 s of the slot's first memory.
//
// The LFO is read from a table every fourth sample; with "width" on the right channel's LFO runs half a
// cycle from the left one. The delayed signal leaves at 0.5 x 3.1 of the input level and is crossfaded
// with the dry signal by the slot's mix.
class qvFxLib_ModFx : public qvFxLib_DelayFxBase, public qvFxLib_PhasorNoSync
{
public:
    enum Mode { chorus = 0, flanger, comb };

    explicit qvFxLib_ModFx (int mode);

    void reset() noexcept override;
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context, FxSlotResources& slot) noexcept override;
    void setBpm (float bpm) noexcept override;
    void setParameter (int localIndex, float value) noexcept override;
    void clearDelayMemory() noexcept override;

    int getMode() const noexcept { return mode; }

private:
    static constexpr int lfoPeriod = 4;

    // The mode's feedback of one delayed sample y through the slot's filter bank.
    template <int Mode>
    float feedbackOf (float y, int channel, float fb, FxFilterBank& bank) const noexcept;

    template <int Mode>
    void runLine (const juce::dsp::AudioBlock<float>& block, int channels, int n, BlockRampSpan fb,
                  BlockRampSpan depthSpan, BlockRampSpan widthSpan, FxFilterBank& bank) noexcept;
    void updateDelays (int channels, float depthNow, float widthNow) noexcept;

    const int mode;
    double fs = 44100.0;
    int lfoCountdown = 0;
    float lfoLeft = 0.0f, lfoRight = 0.0f;
    float delayScale = 0.0f, delayOffset = 0.0f;
    ToneKnob lowShelfValue { 0.5f }, highShelfValue { 0.5f };
    ToneKnob cutoffValue { 0.0f };

    std::array<int, 2> integerDelay { 1, 1 };
    std::array<float, 2> allpassCoefficient { 1.0f, 1.0f };
    std::array<float, 2> allpassState {};

    juce::SmoothedValue<float> feedback, depth { 0.5f }, width { 0.08f }, combDelay { 0.5f };
    float polarity = 1.0f;
    bool highPassMode = false;
    WaveShapeTable<256> lfoTable;
};
