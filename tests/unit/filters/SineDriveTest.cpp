/*
 * Checks applySineDrive by copying a signal into a one-channel buffer, driving it in place through
 * a fast-sine wave shaper and copying it back. With k = amount × 0.31415927, outputs must match
 * 2·sin(0.5·k·x) / sin(k clamped to [0.01, 1.5707964]) wherever |0.5·k·x| ≤ π, and stay within
 * that peak for inputs up to ±400.
 */
#include "filters/SineDrive.h"

#include <gtest/gtest.h>

namespace
{
std::vector<float> drive (const std::vector<float>& input, float amount)
{
    juce::AudioBuffer<float> buffer (1, (int) input.size());

    for (size_t i = 0; i < input.size(); ++i)
        buffer.setSample (0, (int) i, input[i]);

    juce::dsp::WaveShaper<float> shaper;
    // Expected values use the same fast sine approximation, so the shaper is switched to it before
    // driving.
    useFastSine (shaper);
    juce::dsp::AudioBlock<float> block (buffer);
    applySineDrive (shaper, juce::dsp::ProcessContextReplacing<float> (block), amount);

    return { buffer.getReadPointer (0), buffer.getReadPointer (0) + input.size() };
}

float fastSin (float x)
{
    return juce::dsp::FastMathApproximations::sin (x);
}
} // namespace

TEST (applySineDrive, FollowsTheSineCurveWithinItsRange)
{
    const std::vector<float> input { -1.0f, -0.3f, 0.0f, 0.2f, 0.7f, 1.0f };

    for (const auto amount : { 1.0f, 5.0f, 30.0f })
    {
        const auto k = amount * 0.31415927f;
        const auto out = drive (input, amount);

        for (size_t i = 0; i < input.size(); ++i)
            if (std::abs (0.5f * k * input[i]) <= juce::MathConstants<float>::pi)
                EXPECT_NEAR (out[i], 2.0f * fastSin (0.5f * k * input[i]) / fastSin (juce::jlimit (0.01f, 1.5707964f, k)), 1.0e-5f)
                    << amount << " " << input[i];
    }

    // Drive 1 gives slightly more than unity gain for small signals.
    EXPECT_NEAR (drive ({ 0.001f }, 1.0f)[0] / 0.001f, 1.01664f, 1.0e-3f);
    // Zero drive gives k = 0, so the output is expected to be exactly 0.
    EXPECT_EQ (drive ({ 0.8f }, 0.0f)[0], 0.0f);
}

TEST (applySineDrive, StaysBoundedForHotInputs)
{
    // Unwrapped, the fast sine of these arguments reaches the hundreds and thousands.
    std::vector<float> input;

    for (float x = -400.0f; x <= 400.0f; x += 0.37f)
        input.push_back (x);

    for (const auto amount : { 1.0f, 10.0f, 30.0f })
    {
        // Amount 30 gives k ≈ 9.42, clamped to 1.5707964, so the bound is 2 / fastSin(1.5707964)
        // with 0.1% headroom.
        const auto bound = 2.0f / fastSin (juce::jlimit (0.01f, 1.5707964f, amount * 0.31415927f)) * 1.001f;

        for (auto y : drive (input, amount))
            ASSERT_LE (std::abs (y), bound) << amount;
    }
}
