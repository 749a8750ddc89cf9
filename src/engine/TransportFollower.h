#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The host transport as the modulators and filter modes see it, updated once per block from the play
// head's position. Stopped (or no position): not playing, position 0. The first playing block after a
// stop reports `started`, at which the engine restarts the step modulators and clears the effect slots'
// delay memory. Some hosts report playing before their position is valid; for them (`holdStart`) the
// start waits until 7900 samples of play have been counted.
struct TransportFollower
{
    static constexpr int holdSamples = 7900;

    struct Block
    {
        float ppq = 0.0f;         // quarter notes, never negative
        bool isPlaying = false;
        bool started = false;
    };

    Block update (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position, int numSamples, bool holdStart) noexcept
    {
        Block block;

        if (! position.hasValue() || ! position->getIsPlaying())
        {
            stopped = true;
            playSampleCount = 0;
            return block;
        }

        block.ppq = juce::jmax (0.0f, (float) position->getPpqPosition().orFallback (0.0));

        if (holdStart)
        {
            if (playSampleCount < holdSamples)
            {
                playSampleCount = juce::jmin (holdSamples, playSampleCount + juce::jmax (0, numSamples));

                if (playSampleCount < holdSamples)
                    return block;
            }
            else if (playSampleCount < std::numeric_limits<int>::max())
            {
                ++playSampleCount;
            }
        }

        block.isPlaying = true;
        block.started = stopped;
        stopped = false;
        return block;
    }

    bool stopped = true;
    int playSampleCount = 0;
};
