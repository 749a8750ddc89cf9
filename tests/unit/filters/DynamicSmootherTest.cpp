/*
 * Checks a smoother that follows a signal at a 2 Hz base rate and faster on large jumps. Followed
 * to 1, the smoother's output rises without dipping and never passes 1, and a null array leaves
 * the state untouched.
 */
#include "filters/DynamicSmoother.h"

#include <gtest/gtest.h>

TEST (DynamicSmoother, FollowsAStepWithoutOvershoot)
{
    DynamicSmoother smoother;
    smoother.setup (44100.0);
    // The base coefficient is 2g / (1 + g), with g = tan (π·2 / 44100) for a 2 Hz cutoff; g is
    // about 1.42e-4, so the coefficient is about 2.85e-4.
    EXPECT_NEAR (smoother.baseCoefficient, 2.0f * std::tan (juce::MathConstants<float>::twoPi / 44100.0f)
                                               / (1.0f + std::tan (juce::MathConstants<float>::twoPi / 44100.0f)), 1.0e-9f);

    std::vector<float> values (44100, 1.0f);
    smoother.process (values.data(), (int) values.size());

    // Starting at 1 lets each sample be compared with the one before it; rising and at most 1
    // together mean no overshoot.
    for (size_t i = 1; i < values.size(); ++i)
    {
        ASSERT_GE (values[i], values[i - 1]);
        ASSERT_LE (values[i], 1.0f);
    }

    EXPECT_GT (values.back(), 0.999f);

    // A large jump is followed much faster than by the 2 Hz base alone.
    DynamicSmoother baseOnly;
    baseOnly.setup (44100.0);
    // Sensitivity 0 leaves only the base coefficient to set the speed.
    baseOnly.sensitivity = 0.0f;
    std::vector<float> slow (441, 1.0f);
    baseOnly.process (slow.data(), (int) slow.size());
    // After 10 ms (441 samples) the full smoother must be over three times as far along as the
    // base-only one.
    EXPECT_GT (values[440], 3.0f * slow.back());
}

TEST (DynamicSmoother, ANullArrayChangesNothing)
{
    DynamicSmoother smoother;
    smoother.setup (48000.0);
    std::vector<float> values (100, 0.5f);
    smoother.process (values.data(), 100);
    const auto low2 = smoother.low2;
    smoother.process (nullptr, 100);
    // A null array must return before the filter state moves.
    EXPECT_EQ (smoother.low2, low2);
}
