/*
 * Scales each channel by half the drive term k and folds samples beyond ±pi back by whole turns.
 * It then runs the shaper and rescales by twice the inverse of the shaper's value at k, clamped to
 * 0.01..pi/2.
 */
#include "SineDrive.h"

void applySineDrive (juce::dsp::WaveShaper<float>& shaper,
                     const juce::dsp::ProcessContextReplacing<float>& context, const float& drive) noexcept
{
    constexpr auto pi = juce::MathConstants<float>::pi;
    constexpr auto twoPi = juce::MathConstants<float>::twoPi;

    const auto k = drive * 0.31415927f;
    const auto norm = 1.0f / shaper.functionToUse (juce::jlimit (0.01f, 1.5707964f, k));
    auto& block = context.getOutputBlock();
    const auto numSamples = block.getNumSamples();

    for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
    {
        auto* x = block.getChannelPointer (ch);
        juce::FloatVectorOperations::multiply (x, 0.5f * k, (int) numSamples);

        for (size_t i = 0; i < numSamples; ++i)
            if (x[i] > pi || x[i] < -pi)
                x[i] -= twoPi * std::round (x[i] / twoPi);
    }

    shaper.process (context);
    block.multiplyBy (2.0f * norm);
}
