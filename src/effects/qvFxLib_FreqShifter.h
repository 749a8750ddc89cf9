#pragma once

#include "shared_dsp/WaveShape.h"
#include "qvFx_FxUnitBase.h"

// Effect type 10: single-sideband frequency shifting, 10..300 Hz. Two fixed chains of second-order
// all-passes split each channel into a quadrature pair (A, B), which a cosine/sine oscillator multiplies;
// the output is 0.7 x ((A cos + B sin) + 0.5 (A cos - B sin)): one sideband at full level and the other
// 6 dB below it. Each channel has its own chain states, so both are shifted alike. The oscillator's
// phase runs on across resets and type changes.
//
// "FB" (param2) is ignored: the unit has no path through which a feedback signal re-enters its audio.
class qvFxLib_FreqShifter : public qvFx_FxUnitBase
{
public:
    qvFxLib_FreqShifter();

    void reset() noexcept override;
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context, FxSlotResources& slot) noexcept override;
    void setParameter (int localIndex, float value) noexcept override;

    float getShiftTarget() const noexcept { return shift.getTargetValue(); }

    // One second-order all-pass section in transposed direct form II: numerator c0, c1, 1 and
    // denominator 1, c1, c0.
    struct AllpassSection
    {
        float c0 = 0.0f, c1 = 0.0f;

        float process (float x, float& s1, float& s2) const noexcept
        {
            const auto y = c0 * x + s1;
            s1 = c1 * x - c1 * y + s2;
            s2 = x - c0 * y;
            return y;
        }
    };

    static constexpr int maxChannels = 2;
    static constexpr int sectionsPerChain = 2;

private:
    using ChainState = std::array<std::array<float, 2>, sectionsPerChain>;

    void renderOscillator (int n) noexcept;

    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    std::array<AllpassSection, sectionsPerChain> chainA, chainB;
    std::array<ChainState, maxChannels> stateA {}, stateB {};
    WaveShapeTable<64> cosine, sine;   // over [-1, 1], read at the phase 0..1
    float gain = 1.0f;
    float phase = 0.0f;
    juce::AudioBuffer<float> oscillator;   // 0 cosine, 1 sine
    juce::SmoothedValue<float> shift { 10.0f };
};
