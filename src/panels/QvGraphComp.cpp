#include "QvGraphComp.h"

QvGraphComp::QvGraphComp()
    : sampleCopy (1, capacity)
{
    sampleCopy.clear();
    startTimer (30);
}

QvGraphComp::~QvGraphComp()
{
    stopTimer();
}

void QvGraphComp::pushSamples (const float* samples, int numSamples)
{
    const auto n = samples != nullptr ? juce::jlimit (0, capacity, numSamples) : 0;

    const juce::ScopedLock sl (lock);

    if (n > 0)
        sampleCopy.copyFrom (0, 0, samples, n);

    validCount = n;
    newData.store (true);
}

int QvGraphComp::useTimeSlice()
{
    if (newData.load())
    {
        // The flag is cleared under the lock, so a push made meanwhile waits and raises it again.
        const juce::ScopedLock sl (lock);
        processNewData();
        newData.store (false);
    }

    return idleInterval;
}
