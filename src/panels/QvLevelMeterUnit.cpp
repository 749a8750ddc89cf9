/*
 * Builds the stereo meter from two bars and one TimeSliceThread. Each bar becomes a click-through,
 * opaque, image-buffered child and is registered with the thread. The thread starts at highest
 * priority and from then on polls the bars' useTimeSlice. pushSamples routes one channel's block
 * to a bar by index. resized splits the frame's one-pixel-inset area into the two bars' bounds.
 */
#include "QvLevelMeterUnit.h"
#include "editor/QvLayoutMath.h"

QvLevelMeterUnit::QvLevelMeterUnit()
    : meterThread (std::make_unique<juce::TimeSliceThread> ("Meter Thread"))
{
    for (auto& meter : meters)
    {
        addAndMakeVisible (meter);
        meter.setInterceptsMouseClicks (false, false);
        meter.setOpaque (true);
        meter.setBufferedToImage (true);
    }

    for (auto& meter : meters)
        meterThread->addTimeSliceClient (&meter);

    meterThread->startThread (juce::Thread::Priority::highest);

    setOpaque (true);
    setBufferedToImage (true);
}

QvLevelMeterUnit::~QvLevelMeterUnit()
{
    // The thread goes before the bars it serves.
    meterThread->stopThread (1000);
    // stopThread waits up to 1000 ms. Resetting here, in the destructor body, deletes the thread
    // before the `meters` member is destroyed.
    meterThread.reset();
}

void QvLevelMeterUnit::pushSamples (const float* samples, int numSamples, int meterIndex)
{
    if (juce::isPositiveAndBelow (meterIndex, (int) meters.size()))
        meters[(size_t) meterIndex].pushSamples (samples, numSamples);
}

void QvLevelMeterUnit::paint (juce::Graphics& g)
{
    g.fillAll (colour2);
}

void QvLevelMeterUnit::resized()
{
    const int w = juce::jmax (0, getWidth() - 2), h = juce::jmax (0, getHeight() - 2);
    innerArea = { 1, 1, w, h };
    innerAreaF = innerArea.toFloat();

    // The right bar starts a little past the middle, so a gap of 2t - w pixels parts the two.
    const int t = QvLayoutMath::trunc (0.53f * (float) w);
    // w = 100 gives t = 53: the left bar spans x 1 to 48 and the right bar starts at x 54, both 47
    // wide, with a 6-pixel gap.
    leftBounds = QvLayoutMath::rect (1, 1, w - t, h);
    rightBounds = QvLayoutMath::rect (1 + t, 1, w - t, h);

    meters[0].setBounds (leftBounds);
    meters[1].setBounds (rightBounds);
}

void QvLevelMeterUnit::applyColours()
{
    for (auto& meter : meters)
        meter.setMeterColour (baseColour);
}
