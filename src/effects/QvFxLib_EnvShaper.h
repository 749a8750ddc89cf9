#pragma once

#include "qvFx_FxUnitBase.h"

// Effect type 14: a transient shaper. Two followers with different attack speeds and one release give a
// bump at every onset; two with one attack and different releases give a tail term. Their differences
// form g, and the signal is multiplied by 1 + g, so the attack and the sustain grow or shrink with the
// knobs ("+-" buttons choose cut instead of boost). Both knobs at 0 leave the signal as it is apart from
// the output gain. The coefficients are per sample and do not follow the rate. The fourth knob is unused.
// A moved attack or sustain knob glides to its new setting over floor (0.0004 fs) blocks.
class QvFxLib_EnvShaper : public qvFx_FxUnitBase
{
public:
    QvFxLib_EnvShaper();

    void reset() noexcept override;
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context, FxSlotResources& slot) noexcept override;
    void setParameter (int localIndex, float value) noexcept override;

    float getAttackAmount() const noexcept { return attackAmount; }
    float getSustainAmount() const noexcept { return sustainAmount; }

private:
    void updateAttack() noexcept;
    void updateSustain() noexcept;

    // The followers' coefficients for an attack and a sustain amount.
    struct Coefficients
    {
        float att1, att2, rel3, rel4;
    };

    static Coefficients coefficientsFor (float attack, float sustain) noexcept;

    double sampleRate = 1000.0;
    juce::uint32 maximumBlockSize = 10, numChannels = 2;
    float e1 = 0.0f, e2 = 0.0f, e3 = 0.0f, e4 = 0.0f;
    float attackAmount = 0.5f, sustainAmount = 0.5f;
    static constexpr float rel12 = 0.99960189f;   // 1 - 10^-3.4
    static constexpr float att34 = 0.03981072f;   // 10^-1.4

    // The amounts glide to a new setting (KnobGlide) and the coefficients follow them sample by sample,
    // so a turned knob does not throw the followers, and with them the gain, to their new balance at once.
    KnobGlide attackGlide { 0.5f }, sustainGlide { 0.5f };
    Coefficients applied { 0.0f, 0.0f, 0.0f, 0.0f };
    float appliedAttack = -1.0f, appliedSustain = -1.0f;   // the amounts applied was made from
    float outputGain = 1.0f;
    float attackValue = 0.0f, sustainValue = 0.0f;
    bool attackBoost = true, sustainBoost = true;
};
