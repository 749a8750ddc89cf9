/*
 * Checks the base unit's rule for choosing the next step index in a pattern, through a minimal
 * concrete unit whose audio methods do nothing. The helper steps() calls nextStepIndex once per
 * position and feeds each result back in as the current offset from the start step. The first test
 * pins the order of the four fixed directions, including patterns that wrap past step 15 and
 * one-step patterns. The second test checks that directions 4 and 5 stay inside their four steps,
 * with 5 moving one step at a time.
 */
#include "engine/QvModEngine_UnitBase.h"

#include <gtest/gtest.h>

namespace
{
// The smallest concrete unit, to reach the base's step rule.
struct StepRuleUnit : QvModEngine_UnitBase
{
    // buildStepOrderTables runs in the constructor, so it has run before steps() is first called.
    StepRuleUnit() : QvModEngine_UnitBase (0) { buildStepOrderTables(); }
    void prepare (const juce::dsp::ProcessSpec&) override {}
    void process (float*, const juce::dsp::ProcessContextReplacing<float>&, float, bool, int) noexcept override {}
    void setParameter (int, float) noexcept override {}

    std::vector<int> steps (int direction, int start, int length, int count)
    {
        std::vector<int> result;
        int current = 0;

        for (int position = 0; position < count; ++position)
        {
            // nextStepIndex takes the position by reference; the check below expects it to be left
            // equal to the step it returns.
            auto p = position;
            const auto step = nextStepIndex (p, direction, start, length, current);
            EXPECT_EQ (p, step);
            // The offset is taken modulo 16 with 16 added so that a wrapped step stays
            // non-negative: start 14, step 0 gives (0 - 14 + 16) % 16 = 2.
            current = (step - start + 16) % 16;
            result.push_back (step);
        }

        return result;
    }
};
} // namespace

TEST (QvModEngine_UnitBase, StepRuleOrdersEachDirection)
{
    StepRuleUnit unit;

    EXPECT_EQ (unit.steps (0, 0, 4, 6), (std::vector<int> { 0, 1, 2, 3, 0, 1 }));
    EXPECT_EQ (unit.steps (1, 0, 4, 6), (std::vector<int> { 3, 2, 1, 0, 3, 2 }));
    EXPECT_EQ (unit.steps (2, 3, 4, 8), (std::vector<int> { 3, 4, 5, 6, 5, 4, 3, 4 }));
    // Three steps from 14 wrap past 15 to 0, and this direction plays each end twice before
    // turning.
    EXPECT_EQ (unit.steps (3, 14, 3, 6), (std::vector<int> { 14, 15, 0, 0, 15, 14 }));
    EXPECT_EQ (unit.steps (2, 0, 2, 4), (std::vector<int> { 0, 1, 0, 1 }));
    EXPECT_EQ (unit.steps (3, 0, 2, 4), (std::vector<int> { 0, 1, 1, 0 }));

    // With a length of 1, every direction, the random ones included, stays on the start step.
    for (int direction = 0; direction <= 5; ++direction)
        for (const auto step : unit.steps (direction, 9, 1, 8))
            EXPECT_EQ (step, 9) << "direction " << direction;
}

TEST (QvModEngine_UnitBase, RandomDirectionsStayInTheirRange)
{
    StepRuleUnit unit;
    const auto random = unit.steps (4, 4, 4, 400);
    const auto walk = unit.steps (5, 4, 4, 400);

    std::array<int, 16> seen {};

    for (const auto s : random)
    {
        ASSERT_TRUE (s >= 4 && s <= 7);
        ++seen[(size_t) s];
    }

    for (int s = 4; s <= 7; ++s)
        EXPECT_GT (seen[(size_t) s], 50);

    for (size_t i = 1; i < walk.size(); ++i)
    {
        ASSERT_TRUE (walk[i] >= 4 && walk[i] <= 7);
        EXPECT_EQ (std::abs (walk[i] - walk[i - 1]), 1);
    }
}
