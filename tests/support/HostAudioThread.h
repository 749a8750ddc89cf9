#pragma once

// A host's audio thread for one loaded plug-in: blocks of quiet noise at about real time until it is
// stopped, each after an optional call that a host's automation would make before the block.
#include "HostedPlugin.h"
#include "Render.h"

#include <atomic>
#include <functional>
#include <thread>

namespace qvtest
{
class HostAudioThread
{
public:
    HostAudioThread (qvhost::HostedPlugin& p, double rate, int blockSize, std::function<void (int block)> beforeBlock = {})
        : thread ([this, &p, rate, blockSize, beforeBlock] { run (p, rate, blockSize, beforeBlock); })
    {
    }

    ~HostAudioThread() { stop(); }

    void stop()
    {
        stopping = true;

        if (thread.joinable())
            thread.join();
    }

    std::atomic<int> blocks { 0 };

private:
    void run (qvhost::HostedPlugin& p, double rate, int blockSize, const std::function<void (int)>& beforeBlock)
    {
        auto input = qvhost::makeSignal ("noise", rate, blockSize);
        input.applyGain (0.1f);
        juce::AudioBuffer<float> output (2, blockSize);

        for (int block = 0; ! stopping; ++block)
        {
            if (beforeBlock != nullptr)
                beforeBlock (block);

            p.process (input.getArrayOfReadPointers(), output.getArrayOfWritePointers(), blockSize, nullptr);
            ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }
    }

    std::atomic<bool> stopping { false };
    std::thread thread;
};
} // namespace qvtest
