#pragma once

#include "QvGraphComp.h"

// One level bar: the peak of the newest samples as 16 segments of 3 dB with a falling hold, 0 dBFS
// lighting 14 segments. The owner's meter thread finds the peaks (processNewData): the largest signed
// sample of each 128 counted samples raises the held level. The bar's 30 ms timer turns the held level
// into lit segments, lets it fall by 0.63 dB and repaints only when the count changed. The bar is
// drawn from two images rendered at each resize, one fully lit and one dark.
//
// Threads: the held level is raised on the meter thread and decayed on the message thread, both as
// atomic read-modify-writes; everything else of the analysis is the meter thread's, everything else
// of the drawing the message thread's.
class QvMeter : public QvGraphComp
{
public:
    QvMeter();
    ~QvMeter() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void moved() override;
    void processNewData() override;
    void timerCallback() override;

    // The colour the three segment shades derive from; the owner passes the panels' base colour.
    void setMeterColour (juce::Colour colour);
    void updateShades();

    float getHeldLevel() const noexcept { return heldLevel.load(); }
    int getLitSegments() const noexcept { return litSegments; }

    const int topSegments = 2;
    const int midSegments = 4;
    const int lowSegments = 10;
    const int segmentCount = 16;
    const float dbPerSegment = 3.0f;

    juce::Colour backgroundColour { 0xff121212 };
    juce::Colour meterColour { 0xff2cb4ad };
    juce::Colour lowShade, midShade, topShade;

private:
    int litSegments = 0;
    int prevLitSegments = 0;

    // Meter thread only.
    int sampleCounter = 0;
    const int blockLength = 128;
    float blockPeak = 0.0f;

    std::atomic<float> heldLevel { 0.0f };
    bool forceRepaint = true;
    juce::Image litImage, unlitImage;
    int imageWidth = 0, imageHeight = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvMeter)
};
