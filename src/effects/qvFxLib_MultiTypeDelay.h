#pragma once

#include "FxBandPassFilter.h"
#include "FxOnePoleLowPass.h"
#include "qvFxLib_DelayFxBase.h"

// Effect types 0..3: one delay class in four kinds (0 simple, 1 ping-pong, 2 reverse, 3 multi-tap) that
// share the time controls (free on a curve up to 1 s, or a note length at the host tempo), the glide of
// the delay times through a 0.7 Hz low-pass, the saturated feedback, a dip of what enters the line
// while a time changes, and the final tone, gain and mix stage. The kinds differ in their inner loop.
//
// The input enters at half level; the wet signal leaves at 2.1 (2.7 reversed, 2.9 through the
// ping-pong's band-pass) and is added to the dry signal at full level: "Mix" sets the wet level only.
// Each kind borrows 3 s of the slot's first memory; the reverse kind also 3 s of the second as its
// segment store.
class qvFxLib_MultiTypeDelay : public qvFxLib_DelayFxBase
{
public:
    enum Kind { simple = 0, pingPong, reverse, multiTap };

    explicit qvFxLib_MultiTypeDelay (int kind);

    void reset() noexcept override;
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context, FxSlotResources& slot) noexcept override;
    void setBpm (float bpm) noexcept override;
    void setParameter (int localIndex, float value) noexcept override;
    void clearDelayMemory() noexcept override;

    // The two delay times in seconds as the controls set them (before the glide); for the ping-pong the
    // "Ping" and "Pong" times.
    float getTimeSeconds (int which) const noexcept { return which == 0 ? timeSeconds1 : timeSeconds2; }

    static constexpr int numTapModes = 12;
    static const float tapGainTable[numTapModes][4];
    static const float tapPanTable[numTapModes][4];

private:
    struct FxTapRecord
    {
        std::array<float, 2> output {};        // also the all-pass state
        std::array<int, 2> wholeDelay { 1, 1 };
        std::array<float, 2> cachedTime { -1.0f, -1.0f };
        std::array<float, 2> coefficient { 1.0f, 1.0f };
        juce::SmoothedValue<float> gainLeft, gainRight;
    };

    // The kind's shortest free time; the longest is always 1 s.
    float lowestTime() const noexcept;
    void setTime (float control, int which, float lowest, bool dipInput) noexcept;
    void applyTapPattern() noexcept;
    void fillTimes (int n) noexcept;

    void runSimple (const juce::dsp::AudioBlock<float>& block, int channels, int n, BlockRampSpan duck) noexcept;
    void runPingPong (const juce::dsp::AudioBlock<float>& block, int channels, int n, BlockRampSpan duck) noexcept;
    void runReverse (const juce::dsp::AudioBlock<float>& block, int channels, int n, BlockRampSpan duck) noexcept;
    void runMultiTap (const juce::dsp::AudioBlock<float>& block, int channels, int n, BlockRampSpan duck) noexcept;

    // The tap's read at its fraction of the time, with its own all-pass state.
    float readTap (int tap, int channel, float seconds, int fresh) noexcept;

    const int kind;
    float fs = 44100.0f;

    bool syncTime1 = false, syncTime2 = false;
    float timeControl1 = 0.5f, timeControl2 = 0.5f;
    float timeSeconds1 = 0.3f, timeSeconds2 = 0.3f;
    float stereoOffset = 1.0f;

    std::array<float, 2> cachedTime { -1.0f, -1.0f };
    std::array<int, 2> delaySamples { 1, 1 };
    std::array<float, 2> allpassCoefficient { 1.0f, 1.0f };
    std::array<float, 2> allpassState {};

    juce::SmoothedValue<float> duckGain { 1.0f };
    juce::SmoothedValue<float> feedbackGain { 0.0f };
    juce::SmoothedValue<float> bandCentre { 0.5f };

    juce::AudioBuffer<float> workBlock;   // per-sample delay times of the block, seconds
    FxOnePoleLowPass timeSmoother;

    bool highPassMode = false;
    bool bandPassOn = false;
    FxShapedRamp bandPassShare;   // the "offon" switch crosses between the plain and band-passed repeats
    KnobGlide cutoffControl { 0.5f };
    FxBandPassFilter bandPass;

    // Reverse kind: the window of a segment, the position in it, the silence run before it, and the
    // highest slot of the segment store written since the store was last cleared.
    std::array<float, 129> reverseWindow {};
    int reversePosition = 0;
    int reverseSilence = 0;
    int secondFresh = -1;

    // Multi-tap kind.
    std::array<FxTapRecord, 4> taps;
    bool spread = false;
    int tapMode = 0;
};
