#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The play head the engine reads. It passes on the host's position, moved on by the offset of the piece
// being processed: a host block longer than the prepared size goes through the engine in pieces, and
// each piece must see its own time (samples, seconds, quarter notes and the bar it falls in), or
// tempo-synced modulation replays the block's start in every piece. The offset is 0 for ordinary blocks.
// Audio thread only; the host's play head is set before each block.
class HostBlockPlayHead final : public juce::AudioPlayHead
{
public:
    void setHostPlayHead (juce::AudioPlayHead* head, double rate) noexcept
    {
        host = head;
        sampleRate = rate;
    }

    void setPieceOffset (int samples) noexcept { offset = samples; }

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (host == nullptr)
            return {};

        auto position = host->getPosition();

        if (! position.hasValue() || offset == 0 || ! position->getIsPlaying() || ! (sampleRate > 0.0))
            return position;

        const auto seconds = offset / sampleRate;

        if (const auto samples = position->getTimeInSamples())
            position->setTimeInSamples (*samples + offset);

        if (const auto time = position->getTimeInSeconds())
            position->setTimeInSeconds (*time + seconds);

        if (const auto bpm = position->getBpm(); bpm.hasValue() && *bpm > 0.0)
        {
            if (const auto ppq = position->getPpqPosition())
            {
                const auto moved = *ppq + seconds * *bpm / 60.0;
                position->setPpqPosition (moved);

                const auto signature = position->getTimeSignature();
                const auto barStart = position->getPpqPositionOfLastBarStart();

                if (signature.hasValue() && barStart.hasValue() && signature->numerator > 0 && signature->denominator > 0)
                {
                    const auto barLength = 4.0 * signature->numerator / signature->denominator;
                    const auto barsOn = std::floor ((moved - *barStart) / barLength);

                    if (barsOn > 0.0)
                        position->setPpqPositionOfLastBarStart (*barStart + barsOn * barLength);
                }
            }
        }

        return position;
    }

private:
    juce::AudioPlayHead* host = nullptr;
    double sampleRate = 0.0;
    int offset = 0;
};
