#include "engine/TransportFollower.h"

#include <gtest/gtest.h>

namespace
{
juce::Optional<juce::AudioPlayHead::PositionInfo> position (bool playing, double ppq)
{
    juce::AudioPlayHead::PositionInfo info;
    info.setIsPlaying (playing);
    info.setPpqPosition (ppq);
    info.setBpm (120.0);
    return info;
}
} // namespace

TEST (TransportFollower, StartsAtTheFirstPlayingBlockAndRearmsOnStop)
{
    TransportFollower t;

    auto b = t.update (position (false, 3.0), 512, false);
    EXPECT_FALSE (b.isPlaying);
    EXPECT_EQ (b.ppq, 0.0f);

    b = t.update (position (true, 3.5), 512, false);
    EXPECT_TRUE (b.isPlaying);
    EXPECT_TRUE (b.started);
    EXPECT_EQ (b.ppq, 3.5f);

    b = t.update (position (true, 3.6), 512, false);
    EXPECT_TRUE (b.isPlaying);
    EXPECT_FALSE (b.started);

    // No position counts as stopped; the next playing block starts again.
    EXPECT_FALSE (t.update ({}, 512, false).isPlaying);
    EXPECT_TRUE (t.update (position (true, 8.0), 512, false).started);

    // A position before the start is passed on as 0.
    EXPECT_EQ (t.update (position (true, -2.0), 512, false).ppq, 0.0f);
}

TEST (TransportFollower, HoldsTheStartForItsSamplesInHostsThatNeedIt)
{
    TransportFollower t;

    // 15 blocks of 512 (7680 samples) stay stopped; the 16th plays and starts.
    for (int i = 0; i < 15; ++i)
    {
        const auto b = t.update (position (true, 1.0 + i), 512, true);
        ASSERT_FALSE (b.isPlaying) << i;
        ASSERT_FALSE (b.started) << i;
        ASSERT_EQ (b.ppq, 1.0f + (float) i);
    }

    const auto sixteenth = t.update (position (true, 16.0), 512, true);
    EXPECT_TRUE (sixteenth.isPlaying);
    EXPECT_TRUE (sixteenth.started);
    EXPECT_TRUE (t.update (position (true, 17.0), 1, true).isPlaying);

    // A stop resets the count.
    t.update (position (false, 0.0), 512, true);
    EXPECT_FALSE (t.update (position (true, 0.0), 7899, true).isPlaying);
    EXPECT_TRUE (t.update (position (true, 0.0), 1, true).started);
}
