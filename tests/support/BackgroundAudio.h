#pragma once

// Another thread that runs a processor's audio, as a host does while its user works in the editor:
// blocks of 128 samples of noise (scaled by `level`; 0 plays silence), a little apart, until it is
// stopped, counting the blocks and the samples that came out not finite. The processor must be
// prepared for blocks of 128.
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace qvtest
{
class BackgroundAudio
{
public:
    explicit BackgroundAudio (juce::AudioProcessor& processor, juce::int64 seed = 3, float level = 1.0f)
        : thread ([this, &processor, seed, level] { run (processor, seed, level); })
    {
    }

    ~BackgroundAudio() { stop(); }

    void stop()
    {
        stopping = true;

        if (thread.joinable())
            thread.join();
    }

    // Waits (without the message loop) until the thread has run that many blocks: a busy machine may
    // start it late. True when it has.
    bool waitForBlocks (int count, int milliseconds = 10000) const
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);

        while (blocks.load() < count)
        {
            if (std::chrono::steady_clock::now() > end)
                return false;

            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }

        return true;
    }

    std::atomic<int> blocks { 0 }, nonFinite { 0 };

private:
    void run (juce::AudioProcessor& processor, juce::int64 seed, float level)
    {
        juce::AudioBuffer<float> buffer (2, 128);
        juce::MidiBuffer midi;
        juce::Random random (seed);

        while (! stopping.load())
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 128; ++i)
                    buffer.setSample (ch, i, level * (random.nextFloat() - 0.5f));

            processor.processBlock (buffer, midi);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 128; ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)))
                        ++nonFinite;

            ++blocks;
            std::this_thread::sleep_for (std::chrono::microseconds (500));
        }
    }

    std::atomic<bool> stopping { false };
    std::thread thread;
};
} // namespace qvtest
