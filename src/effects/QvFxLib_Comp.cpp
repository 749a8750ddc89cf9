#include "QvFxLib_Comp.h"
#include "shared_dsp/ValueCurves.h"

namespace
{
// ln (0.367) in single precision: the coefficient reaches 1/e of the way a little before time t.
constexpr double timeConstant = -1.0023934841156006;
} // namespace

float QvFxLib_Comp::timeCoefficient (float seconds, double rate) noexcept
{
    const auto c = std::exp ((float) (timeConstant / ((double) seconds * rate)));
    return std::isfinite (c) ? c : 0.99f;
}

QvFxLib_Comp::QvFxLib_Comp()
    : FxDynamicsBase (2, 0.5f, 0.5f)
{
    setParameter (param1, 1.0f);
    setParameter (param2, 0.5f);
    setParameter (param3, 0.5f);
    setParameter (param4, 0.0f);
}

void QvFxLib_Comp::updateTimes() noexcept
{
    const auto attackSeconds = (0.3f + 99.7f * curveExp20 (attackValue)) * 0.001f;
    const auto releaseSeconds = (5.0f + 995.0f * curveExp20 (releaseValue)) * 0.001f;
    attackCoefficient = timeCoefficient (attackSeconds, sampleRate);
    releaseCoefficient = timeCoefficient (releaseSeconds, sampleRate);
    detectorRelease = timeCoefficient (0.25f * releaseSeconds, sampleRate);
}

void QvFxLib_Comp::setParameter (int localIndex, float v) noexcept
{
    if (setTimeParameter (localIndex, v))
        return;

    switch (localIndex)
    {
        case param1:
            threshold = juce::Decibels::decibelsToGain (46.0f * v - 40.0f, -100.0f);
            gainFactor = std::pow (threshold, 1.0f - 1.0f / ratio);
            break;

        case param4: outputGain = juce::Decibels::decibelsToGain (12.0f * v * v, -100.0f); break;
        default: break;
    }
}

void QvFxLib_Comp::reset() noexcept
{
    workBlock.clear();
    envelope = 0.0f;
    gainFactor = std::pow (threshold, 1.0f - 1.0f / ratio);
}

void QvFxLib_Comp::process (const juce::dsp::ProcessContextReplacing<float>& context, FxSlotResources& slot) noexcept
{
    const auto& block = context.getOutputBlock();
    const auto [n, stereo, left, right, detector] = startDetector (context);

    if (n == 0)
        return;

    auto* target = workBlock.getWritePointer (1);

    // 1. Detector input: the larger signed sample of the pair, then its magnitude.
    if (stereo)
        for (int i = 0; i < n; ++i)
            detector[i] = std::abs (juce::jmax (left[i], right[i]));
    else
        for (int i = 0; i < n; ++i)
            detector[i] = std::abs (left[i]);

    // 2. Envelope: instant attack, release at a quarter of the release time.
    auto e = envelope;

    for (int i = 0; i < n; ++i)
    {
        const auto d = detector[i];
        e = d >= e ? d : d + (e - d) * detectorRelease;
        detector[i] = e;

        if (! stereo && e < 1.0e-10f)
            e = 0.0f;
    }

    envelope = e;

    if (stereo && std::abs (envelope) <= 1.0e-8f)
        envelope = 0.0f;

    // 3. Target gain: 1 below the threshold, gainFactor x e^-0.875 above it. With the ratio fixed at 8,
    // e^-0.875 is the eighth root of e divided by e: three square roots and a division, each rounded
    // correctly, which the compiler runs on several samples at once where a power function would not.
    static_assert (ratio == 8.0f, "the target gain below takes e^(1/8 - 1)");
    const auto t = threshold, factor = gainFactor;

    for (int i = 0; i < n; ++i)
    {
        const auto level = detector[i];
        const auto above = factor * std::sqrt (std::sqrt (std::sqrt (level))) / level;
        target[i] = level > t ? above : 1.0f;
    }

    // 4. The applied gain follows the target; 5. it scales every channel.
    auto c = currentGain;

    for (int i = 0; i < n; ++i)
    {
        const auto g = target[i];
        c = g + (c - g) * (c > g ? attackCoefficient : releaseCoefficient);
        target[i] = c;
    }

    currentGain = c;

    juce::FloatVectorOperations::multiply (left, target, n);

    if (stereo)
        juce::FloatVectorOperations::multiply (right, target, n);

    slot.unitGainB.setGainLinear (outputGain);
    slot.unitGainB.process (context);

    mixDryWet (block, slot.wetMix, slot.dryMix, slot.dryBlock);
}
