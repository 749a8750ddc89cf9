#include "processor/HostBlockPlayHead.h"

#include <gtest/gtest.h>

namespace
{
class FixedHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override { return info; }
    PositionInfo info;
};
} // namespace

TEST (HostBlockPlayHead, MovesThePositionOnByThePieceOffset)
{
    FixedHead host;
    host.info.setIsPlaying (true);
    host.info.setBpm (120.0);
    host.info.setTimeInSamples (1000);
    host.info.setTimeInSeconds (1000.0 / 48000.0);
    host.info.setPpqPosition (7.5);
    host.info.setPpqPositionOfLastBarStart (4.0);
    host.info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 3, 4 });

    HostBlockPlayHead head;
    head.setHostPlayHead (&host, 48000.0);

    // 48,000 samples at 120 bpm are two quarter notes: 9.5, in the bar that starts at 7 (bars of three).
    head.setPieceOffset (48000);
    const auto moved = head.getPosition();
    ASSERT_TRUE (moved.hasValue());
    EXPECT_EQ (*moved->getTimeInSamples(), 49000);
    EXPECT_DOUBLE_EQ (*moved->getTimeInSeconds(), 49000.0 / 48000.0);
    EXPECT_DOUBLE_EQ (*moved->getPpqPosition(), 9.5);
    EXPECT_DOUBLE_EQ (*moved->getPpqPositionOfLastBarStart(), 7.0);
    EXPECT_DOUBLE_EQ (*moved->getBpm(), 120.0);

    // The piece at the block's start, or a stopped host, sees the host's own position.
    head.setPieceOffset (0);
    EXPECT_DOUBLE_EQ (*head.getPosition()->getPpqPosition(), 7.5);
    head.setPieceOffset (48000);
    host.info.setIsPlaying (false);
    EXPECT_DOUBLE_EQ (*head.getPosition()->getPpqPosition(), 7.5);

    // No host play head: no position.
    head.setHostPlayHead (nullptr, 48000.0);
    EXPECT_FALSE (head.getPosition().hasValue());
}
