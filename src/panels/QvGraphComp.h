#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

// A small display that analyses the newest audio off the message thread. The message thread hands it
// samples (pushSamples), which it keeps in a private copy of at most `capacity` samples; a
// TimeSliceThread of the owner calls useTimeSlice, and whenever new samples arrived since the last
// call the subclass analyses the copy (processNewData, on that thread) into values its own timer
// shows on the message thread. The owner moves the display to the front of its thread's queue when it
// hands it samples; in between the thread sleeps for `idleInterval`, so that an idle display costs
// next to nothing.
//
// Threads: the copy and its length are written under `lock` and read under it by the analysis; the
// new-data flag is atomic. What the analysis hands the message thread is the subclass's to share.
class QvGraphComp : public juce::Component,
                    public juce::TimeSliceClient,
                    public juce::Timer
{
public:
    QvGraphComp();
    ~QvGraphComp() override;

    // The analysis of the copy's first validCount samples; runs on the owner's thread with `lock` held.
    virtual void processNewData() = 0;

    // Message thread: keeps the first `capacity` of the samples (none for a null pointer or a
    // non-positive count) for the next analysis.
    virtual void pushSamples (const float* samples, int numSamples);

    int useTimeSlice() override;
    void timerCallback() override {}

protected:
    std::atomic<bool> newData { true };
    const int idleInterval = 100;
    const int capacity = 512;
    int validCount = 512;
    juce::AudioBuffer<float> sampleCopy;
    juce::CriticalSection lock;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvGraphComp)
};
