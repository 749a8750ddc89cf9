#pragma once

#include "shared_dsp/WaveShape.h"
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
    KnobGlide lowShelfValue { 0.5f }, highShelfValue { 0.5f };
    KnobGlide cutoffValue { 0.0f };

    std::array<int, 2> integerDelay { 1, 1 };
    std::array<float, 2> allpassCoefficient { 1.0f, 1.0f };
    std::array<float, 2> allpassState {};

    // The comb's delay control. A new setting does not sweep the read through the line (at up to four
    // samples per sample that cracked): a second read at the new delay comes in over the ramp's length
    // (floor (0.002 fs) steps of four samples) on a raised cosine while the first goes out, and takes
    // over. Its all-pass starts from the line's value at its position, so it does not ring.
    struct SecondRead
    {
        std::array<int, 2> whole { 1, 1 };
        std::array<float, 2> coefficient { 1.0f, 1.0f };
        std::array<float, 2> state {};
    };

    void startCombCrossing (int channels, int fresh) noexcept;

    float combNow = 0.5f, combTarget = 0.5f, combNext = 0.5f;
    int combCrossingLength = 352;
    int combCrossingPosition = -1;   // samples into the crossing, -1 while none runs
    SecondRead combSecond;

    juce::SmoothedValue<float> feedback, depth { 0.5f }, width { 0.08f };
    float polarity = 1.0f;                   // the flanger's feedback sign, as it stands at this sample
    FxShapedRamp polarityRamp { 1.0f };      // "+-" turns it over through 0 in floor (0.005 fs) samples
    bool highPassMode = false;
    WaveShapeTable<256> lfoTable;
};
