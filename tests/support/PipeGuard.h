#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace qvtest
{
// Ends the test with a message instead of a hang when a load waits on a named pipe: after a generous
// while it opens the pipe's other end, which lets such a load go on.
class PipeGuard
{
public:
    explicit PipeGuard (const juce::File& pipe) : path (pipe.getFullPathName().toStdString())
    {
        thread = std::thread ([this]
        {
            for (int waited = 0; ! done && waited < 10000; waited += 10)
                std::this_thread::sleep_for (std::chrono::milliseconds (10));

            while (! done)
            {
                if (const auto fd = ::open (path.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0)
                {
                    blocked = true;
                    ::close (fd);
                }

                std::this_thread::sleep_for (std::chrono::milliseconds (10));
            }
        });
    }

    ~PipeGuard()
    {
        done = true;
        thread.join();
    }

    std::atomic<bool> blocked { false };

private:
    std::string path;
    std::atomic<bool> done { false };
    std::thread thread;
};
} // namespace qvtest
