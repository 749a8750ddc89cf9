#pragma once

#include "shared_dsp/WaveShape.h"
#include "qvFx_FxUnitBase.h"
#include "qvFxLib_PhasorNoSync.h"

// Effect type 7: per channel three all-pass sections (state-variable filters in topology-preserving
// form) whose centres an LFO sweeps from 33, 48 and 98 Hz up by at most 3267, 4752 and 9702 Hz, with
// filtered feedback from the chain's output to its input. The sections are retuned every 16 samples;
// with "width" on the right channel's LFO runs 0.49 cycle ahead; switched, the lead glides there over
// floor (0.005 fs) blocks, the chorus's width ramp, so the right channel's sweep does not jump.
class QvFxLib_Phaser : public qvFx_FxUnitBase, public qvFxLib_PhasorNoSync
{
public:
    QvFxLib_Phaser();

    void reset() noexcept override;
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context, FxSlotResources& slot) noexcept override;
    void setParameter (int localIndex, float value) noexcept override;

    static constexpr int numSections = 3;

private:
    struct AllpassSection
    {
        void setRate (float fs) noexcept;
        void tune (float hz) noexcept;

        float process (float x) noexcept
        {
            const auto u = g * h * (x - 2.0f * damping * s1 - g * s1 - s2);
            const auto bp = u + s1;
            s1 = bp + u;
            s2 = s2 + 2.0f * g * bp;
            return x - 4.0f * damping * bp;
        }

        float sampleRate = 44100.0f, samplePeriod = 1.0f / 44100.0f, twiceRate = 88200.0f, halfPeriod = 0.5f / 44100.0f;
        float h = 1.0f, frequency = 0.0f, g = 0.0f, damping = 0.5f;
        float s1 = 0.0f, s2 = 0.0f;
    };

    using Chain = std::array<AllpassSection, numSections>;

    template <int Channels>
    void runChains (float* const* data, int n, BlockRampSpan fb, FxFilterBank& bank) noexcept;

    // Where the retuning countdown stands after a number of samples.
    static int countdownAfter (int countdown, int steps) noexcept;

    static constexpr int updatePeriod = 16;

    int updateCountdown = 0;
    juce::dsp::ProcessSpec spec { 44100.0, 64, 2 };
    std::array<Chain, 2> chains;
    std::array<float, 2> feedbackState {};
    bool width = false;
    juce::SmoothedValue<float> widthOffset { 0.0f };   // the right LFO's lead, 0 or 0.49 cycle, gliding
    float gain = 0.0f;
    juce::SmoothedValue<float> depth, feedback;
    WaveShapeTable<128> lfoTable;
    juce::AudioBuffer<float> lfoBuffer;
};
