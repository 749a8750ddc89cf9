#include "SineDrive.h"

namespace
{
// std::round for |t| >= 0.5, the only arguments it gets here, in operations the compiler vectorises:
// there, adding 0.5 and truncating rounds exactly as std::round does, and from 2^23 on every float is
// whole already.
inline float roundHalfAway (float t) noexcept
{
    constexpr auto whole = 8388608.0f;
    const auto a = std::abs (t);
    const auto truncated = (float) (int) (std::min (whole, a) + 0.5f);   // NaN converts as 2^23
    return std::copysign (a < whole ? truncated : a, t);
}
} // namespace

namespace
{
// One sample through the curve for the drive's scale (0.5 k) and gain (2 / f (clamp (k))).
inline float driven (float x, float scale, float gain) noexcept
{
    constexpr auto pi = juce::MathConstants<float>::pi;
    constexpr auto twoPi = juce::MathConstants<float>::twoPi;
    const auto a = x * scale;
    const auto wrapped = a - twoPi * roundHalfAway (a / twoPi);
    const auto s = std::abs (a) > pi ? wrapped : a;
    return juce::dsp::FastMathApproximations::sin (s) * gain;
}
} // namespace

void applySineDrive (const juce::dsp::ProcessContextReplacing<float>& context, BlockRampSpan drive) noexcept
{
    if (drive.isFlat())
    {
        applySineDrive (context, drive.end);
        return;
    }

    auto& block = context.getOutputBlock();
    const auto n = (int) block.getNumSamples();

    // The curve's scale and its make-up gain both follow the drive sample by sample: their product is
    // the small-signal gain, which a gain moving apart from the scale would bend within every block. They
    // are worked out once per sample for all channels, in pieces kept on the stack.
    constexpr int pieceLimit = 128;
    float scales[pieceLimit], gains[pieceLimit];

    for (int start = 0; start < n; start += pieceLimit)
    {
        const auto count = juce::jmin (pieceLimit, n - start);

        for (int i = 0; i < count; ++i)
        {
            const auto k = drive.at (start + i, n) * 0.31415927f;
            scales[i] = 0.5f * k;
            gains[i] = 2.0f * (1.0f / juce::dsp::FastMathApproximations::sin (juce::jlimit (0.01f, 1.5707964f, k)));
        }

        for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
        {
            auto* x = block.getChannelPointer (ch) + start;

            for (int i = 0; i < count; ++i)
                x[i] = driven (x[i], scales[i], gains[i]);
        }
    }
}

void applySineDrive (const juce::dsp::ProcessContextReplacing<float>& context, float drive) noexcept
{
    constexpr auto pi = juce::MathConstants<float>::pi;
    constexpr auto twoPi = juce::MathConstants<float>::twoPi;

    const auto k = drive * 0.31415927f;
    const auto scale = 0.5f * k;
    const auto gain = 2.0f * (1.0f / juce::dsp::FastMathApproximations::sin (juce::jlimit (0.01f, 1.5707964f, k)));
    auto& block = context.getOutputBlock();
    const auto numSamples = block.getNumSamples();

    // One pass per channel: scale, wrap, the fast sine written inline, gain. The operations and their
    // order are those of applying each step to the whole block in turn, so the output is the same to
    // the bit; done in one loop they vectorise.
    for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
    {
        auto* x = block.getChannelPointer (ch);

        for (size_t i = 0; i < numSamples; ++i)
        {
            const auto a = x[i] * scale;
            const auto wrapped = a - twoPi * roundHalfAway (a / twoPi);
            const auto s = std::abs (a) > pi ? wrapped : a;
            x[i] = juce::dsp::FastMathApproximations::sin (s) * gain;
        }
    }
}
