/*
 * Shapes transients by multiplying the signal by 1 + g, where g comes from four envelope followers
 * of the summed input. Knob and button changes set the attack and sustain amounts. Those amounts
 * glide from block to block. When a glided amount changes, coefficientsFor rebuilds the follower
 * coefficients, and process interpolates them across the block. The follower states e1 to e4 carry
 * over between blocks until reset clears them.
 */
#include "QvFxLib_EnvShaper.h"

namespace
{
float tenTo (float x) noexcept
{
    return std::pow (10.0f, x);
}
} // namespace

QvFxLib_EnvShaper::QvFxLib_EnvShaper()
{
    setParameter (param1, 1.0f);
    setParameter (param2, 0.0f);
    setParameter (param3, 0.3f);
    setParameter (param4, 0.3f);
}

// An amount of 0.5 makes each pair identical: att1 = att2 = 10^-1.5 and rel3 = rel4 = 1 - 10^-4.5,
// so g stays 0. At attack 1, att2 = 10^-4 lags behind att1 and gives a positive onset bump. At
// attack 0, att1 = 10^-4 is the slow one and gives a negative bump.
QvFxLib_EnvShaper::Coefficients QvFxLib_EnvShaper::coefficientsFor (float attack, float sustain) noexcept
{
    Coefficients c;

    if (attack > 0.5f)
    {
        c.att1 = tenTo (-1.5f);
        c.att2 = tenTo (1.0f - 5.0f * attack);
    }
    else
    {
        c.att1 = tenTo (5.0f * attack - 4.0f);
        c.att2 = tenTo (-1.5f);
    }

    // Sustain above 0.5 speeds up follower 4's release (1 is 1 - 10^-3.15), so f3 exceeds f4 in
    // the tail and g is positive there. Below 0.5, follower 3 is the faster one and g turns
    // negative.
    if (sustain > 0.5f)
    {
        c.rel3 = 1.0f - tenTo (-4.5f);
        c.rel4 = 1.0f - tenTo (2.7f * sustain - 5.85f);
    }
    else
    {
        c.rel3 = 1.0f - tenTo (-3.15f - 2.7f * sustain);
        c.rel4 = 1.0f - tenTo (-4.5f);
    }

    return c;
}

void QvFxLib_EnvShaper::updateAttack() noexcept
{
    // Knob value 0 gives 0.5, the neutral amount, in either mode. Boost reaches 1.0 and cut
    // reaches 0.005, so full cut stays just inside the range coefficientsFor expects.
    attackAmount = attackBoost ? 0.5f + 0.5f * attackValue : 0.5f - 0.495f * attackValue;
    attackGlide.set (attackAmount);
}

void QvFxLib_EnvShaper::updateSustain() noexcept
{
    // The cut range stops at 0.1 here, whereas attack cut goes down to 0.005.
    sustainAmount = sustainBoost ? 0.5f + 0.5f * sustainValue : 0.5f - 0.4f * sustainValue;
    sustainGlide.set (sustainAmount);
}

void QvFxLib_EnvShaper::setParameter (int localIndex, float v) noexcept
{
    switch (localIndex)
    {
        case param1:  attackValue = v; updateAttack(); break;
        case param2:  sustainValue = v; updateSustain(); break;
        case param3:  outputGain = juce::Decibels::decibelsToGain (16.0f * v * v, -100.0f); break;
        // A button value of 0 or below means boost, and any positive value switches to cut.
        case button1: attackBoost = v <= 0.0f; updateAttack(); break;
        case button2: sustainBoost = v <= 0.0f; updateSustain(); break;
        default: break;
    }
}

void QvFxLib_EnvShaper::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    attackGlide.prepare (rateOf (spec));
    sustainGlide.prepare (rateOf (spec));
    // The coefficients are built from the current amounts at once, so the first block does not
    // interpolate from the zeroed startup set.
    applied = coefficientsFor (attackAmount, sustainAmount);
    appliedAttack = attackAmount;
    appliedSustain = sustainAmount;
    maximumBlockSize = spec.maximumBlockSize;
    numChannels = spec.numChannels;
    reset();
}

void QvFxLib_EnvShaper::reset() noexcept
{
    e1 = e2 = e3 = e4 = 0.0f;
}

void QvFxLib_EnvShaper::process (const juce::dsp::ProcessContextReplacing<float>& context, FxSlotResources& slot) noexcept
{
    const auto& block = context.getOutputBlock();
    const auto n = (int) block.getNumSamples();
    const auto stereo = block.getNumChannels() == 2;

    if (n <= 0 || block.getNumChannels() == 0)
        return;

    auto* left = block.getChannelPointer (0);
    auto* right = stereo ? block.getChannelPointer (1) : left;
    auto f1 = e1, f2 = e2, f3 = e3, f4 = e4;
    const auto from = applied;
    // Each glide advances by the block's ramp step count, once per block.
    const auto attack = attackGlide.next (blockRampSteps), sustain = sustainGlide.next (blockRampSteps);

    // The pow calls run only while a glide is still moving the amounts.
    if (attack != appliedAttack || sustain != appliedSustain)
    {
        appliedAttack = attack;
        appliedSustain = sustain;
        applied = coefficientsFor (attack, sustain);
    }

    const auto to = applied;
    // While the coefficients change, each sample uses a linear blend, t = (i + 1) / n, so the last
    // sample of the block lands exactly on the new set.
    const auto moving = from.att1 != to.att1 || from.att2 != to.att2 || from.rel3 != to.rel3 || from.rel4 != to.rel4;
    auto a1 = to.att1, a2 = to.att2, r3 = to.rel3, r4 = to.rel4;

    for (int i = 0; i < n; ++i)
    {
        if (moving)
        {
            const auto t = (float) (i + 1) / (float) n;
            a1 = from.att1 + (to.att1 - from.att1) * t;
            a2 = from.att2 + (to.att2 - from.att2) * t;
            r3 = from.rel3 + (to.rel3 - from.rel3) * t;
            r4 = from.rel4 + (to.rel4 - from.rel4) * t;
        }

        // A mono signal is doubled so that it reads at the level that equal left and right
        // channels would give.
        const auto in = stereo ? std::abs (left[i] + right[i]) : std::abs (2.0f * left[i]);

        // On rising input each follower moves a fraction of the way towards the input; on falling
        // input it decays by its release factor.
        f1 = in > f1 ? f1 + a1 * (in - f1) : f1 * rel12;
        f2 = in > f2 ? f2 + a2 * (in - f2) : f2 * rel12;
        f3 = in > f3 ? f3 + att34 * (in - f3) : f3 * r3;
        f4 = in > f4 ? f4 + att34 * (in - f4) : f4 * r4;

        // The signal times 1 + g: the followers' differences shape its level, never add to it.
        const auto g = f1 - f2 + f3 - f4;
        left[i] += g * left[i];

        if (stereo)
            right[i] += g * right[i];
    }

    e1 = f1; e2 = f2; e3 = f3; e4 = f4;

    // Once the fastest follower has died away, all four states snap to zero, so silence leaves no
    // endlessly shrinking remainders.
    if (e1 < 1.0e-10f)
        e1 = e2 = e3 = e4 = 0.0f;

    // The output gain is 0 to +16 dB on a squared curve; knob 0.3 gives 16 x 0.09 = 1.44 dB.
    slot.unitGainB.setGainLinear (outputGain);
    slot.unitGainB.process (context);

    mixDryWet (block, slot.wetMix, slot.dryMix, slot.dryBlock);
}
