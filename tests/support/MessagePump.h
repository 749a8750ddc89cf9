#pragma once

// Runs the message loop for a while, so that timers and async updates fire in tests that build the
// plug-in's own classes (which are compiled without modal loops).
#include <juce_events/juce_events.h>

#include <functional>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace qvtest
{
inline void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

// Delivers every message already waiting (a plug-in's asynchronous work, such as the crossover
// interlock or a VST3 latency announcement), then returns.
inline void deliverPendingMessages()
{
    for (int i = 0; i < 100000 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
}

// Pumps the message loop until the condition holds (timers may fire late on a busy machine); true
// when it does within the time.
inline bool waitUntil (std::function<bool()> condition, int milliseconds = 1500)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        pumpMessages (2);
    }

    return true;
}
} // namespace qvtest
