#include "shared_dsp/SineDrive.h"

#include <gtest/gtest.h>
#include <cstring>

namespace
{
std::vector<float> drive (const std::vector<float>& input, float amount)
{
    juce::AudioBuffer<float> buffer (1, (int) input.size());

    for (size_t i = 0; i < input.size(); ++i)
        buffer.setSample (0, (int) i, input[i]);

    juce::dsp::AudioBlock<float> block (buffer);
    applySineDrive (juce::dsp::ProcessContextReplacing<float> (block), amount);

    return { buffer.getReadPointer (0), buffer.getReadPointer (0) + input.size() };
}

float fastSin (float x)
{
    return juce::dsp::FastMathApproximations::sin (x);
}

// The saturation as a sequence of whole-block steps: scale, wrap each sample into -pi..pi, the fast
// sine through the framework's wave shaper, gain.
std::vector<float> driveStepwise (std::vector<float> x, float amount)
{
    constexpr auto pi = juce::MathConstants<float>::pi;
    constexpr auto twoPi = juce::MathConstants<float>::twoPi;
    const auto k = amount * 0.31415927f;
    const auto n = (int) x.size();

    juce::FloatVectorOperations::multiply (x.data(), 0.5f * k, n);

    for (auto& v : x)
        if (v > pi || v < -pi)
            v -= twoPi * std::round (v / twoPi);

    juce::dsp::WaveShaper<float> shaper;
    shaper.functionToUse = &juce::dsp::FastMathApproximations::sin<float>;
    float* channels[] = { x.data() };
    juce::dsp::AudioBlock<float> block (channels, 1, (size_t) n);
    shaper.process (juce::dsp::ProcessContextReplacing<float> (block));
    juce::FloatVectorOperations::multiply (x.data(), 2.0f * (1.0f / fastSin (juce::jlimit (0.01f, 1.5707964f, k))), n);
    return x;
}

juce::uint32 bitsOf (float v)
{
    juce::uint32 bits;
    std::memcpy (&bits, &v, sizeof (bits));
    return bits;
}
} // namespace

TEST (applySineDrive, EqualsTheStepwiseFormToTheBit)
{
    // The fused loop must not move a single bit: random levels from quiet to very hot, the edges of
    // the wrap (arguments at and next to +-pi and to odd multiples of pi, where rounding ties), and
    // magnitudes where floats are whole numbers or infinite.
    std::vector<float> input;
    juce::Random random (3);

    for (int i = 0; i < 20000; ++i)
        input.push_back ((random.nextFloat() * 2.0f - 1.0f) * std::pow (10.0f, random.nextFloat() * 6.0f - 4.0f));

    constexpr auto pi = juce::MathConstants<float>::pi;

    for (const auto amount : { 0.0f, 0.37f, 1.0f, 5.0f, 13.7f, 30.0f })
    {
        auto cases = input;
        const auto scale = 0.5f * amount * 0.31415927f;

        if (scale > 0.0f)
        {
            for (const auto edge : { pi, 3.0f * pi, 5.0f * pi, 1001.0f * pi, 8388608.0f, 3.0e9f })
            {
                for (auto v : { edge / scale, -edge / scale })
                {
                    cases.push_back (v);
                    cases.push_back (std::nextafter (v, 0.0f));
                    cases.push_back (std::nextafter (v, 2.0f * v));
                }
            }
        }

        for (auto v : { 0.0f, -0.0f, 1.0e30f, -1.0e30f, std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::min() })
            cases.push_back (v);

        const auto expected = driveStepwise (cases, amount);
        const auto actual = drive (cases, amount);

        for (size_t i = 0; i < cases.size(); ++i)
            ASSERT_EQ (bitsOf (actual[i]), bitsOf (expected[i])) << "drive " << amount << ", input " << cases[i];
    }
}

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
        const auto bound = 2.0f / fastSin (juce::jlimit (0.01f, 1.5707964f, amount * 0.31415927f)) * 1.001f;

        for (auto y : drive (input, amount))
            ASSERT_LE (std::abs (y), bound) << amount;
    }
}
