// The level bars between the message thread, which pushes samples and runs their timers, and the
// "Meter Thread" that analyses them. Built as an executable of its own, so that a ThreadSanitizer
// build (scripts/test.sh --tsan) compiles only this beside the host tests; any report fails it there.
#include "panels/QvMeter.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <vector>

TEST (MeterThreads, PushAndAnalyseFromTwoThreads)
{
    std::array<QvMeter, 2> meters;
    juce::TimeSliceThread thread ("Meter Thread");

    for (auto& m : meters)
    {
        m.setSize (10, 100);
        thread.addTimeSliceClient (&m);
    }

    thread.startThread (juce::Thread::Priority::highest);

    // Blocks of every length up to the copy's size and beyond, with loud, quiet, negative and
    // non-finite peaks, while the bars' timers decay what the thread raises.
    std::vector<float> block (700);
    juce::Random random (42);
    const float peaks[] = { 1.0f, 0.5f, -0.8f, 2.0f, std::numeric_limits<float>::quiet_NaN(), 0.25f };

    for (int i = 0; i < 1500; ++i)
    {
        const auto n = 1 + random.nextInt ((int) block.size());
        const auto peak = peaks[(size_t) i % std::size (peaks)];

        for (int k = 0; k < n; ++k)
            block[(size_t) k] = peak * (float) k / (float) n;

        meters[(size_t) i % 2].pushSamples (block.data(), n);

        if (i % 10 == 0)
            meters[(size_t) (i / 10) % 2].timerCallback();

        qvtest::pumpMessages (1);
    }

    // The thread keeps serving both bars: a steady half-scale signal settles both on 12 segments.
    const auto end = juce::Time::getMillisecondCounter() + 10000;
    std::fill (block.begin(), block.end(), 0.5f);

    while (juce::Time::getMillisecondCounter() < end
           && ! (meters[0].getLitSegments() == 12 && meters[1].getLitSegments() == 12))
    {
        for (auto& m : meters)
            m.pushSamples (block.data(), 512);

        qvtest::pumpMessages (10);
    }

    for (auto& m : meters)
    {
        EXPECT_EQ (m.getLitSegments(), 12);
        EXPECT_TRUE (std::isfinite (m.getHeldLevel()));
    }

    thread.stopThread (10000);

    for (auto& m : meters)
        thread.removeTimeSliceClient (&m);
}
