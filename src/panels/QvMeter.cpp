/*
 * One level bar, run in three stages. processNewData, on the meter thread, takes each push's
 * largest finite sample into blockPeak and, every 128 counted samples, raises the atomic heldLevel
 * to it. timerCallback, on the message thread, converts heldLevel to decibels and a lit-segment
 * count, then multiplies the held level by 0.93. paint draws the prebuilt lit image and covers its
 * top with the dark one. resized rebuilds both images, and updateShades recolours them by calling
 * resized.
 */
#include "QvMeter.h"

#include <cmath>

QvMeter::QvMeter()
{
    updateShades();
    setOpaque (true);
}

QvMeter::~QvMeter()
{
    stopTimer();
}

void QvMeter::setMeterColour (juce::Colour colour)
{
    meterColour = colour;
    updateShades();
}

void QvMeter::updateShades()
{
    lowShade = meterColour.darker (0.55f);
    midShade = meterColour.brighter (0.1f);
    topShade = meterColour.brighter (0.99f);

    if (getWidth() > 0 && getHeight() > 0)
        resized();
}

void QvMeter::processNewData()
{
    const auto* samples = sampleCopy.getReadPointer (0);

    // A non-finite sample counts as silence.
    auto peak = 0.0f;

    // A signed maximum: a push of only negative samples leaves the peak at 0.
    for (int i = 0; i < validCount; ++i)
        if (std::isfinite (samples[i]))
            peak = juce::jmax (peak, samples[i]);

    blockPeak = juce::jmax (blockPeak, peak);

    for (int i = 0; i < validCount; ++i)
    {
        // sampleCounter carries across pushes: with 100-sample pushes, the first rise comes 28
        // samples into the second push and carries both pushes' peaks.
        if (++sampleCounter < blockLength)
            continue;

        // Raise the held level, never lower it: the message thread may have decayed it meanwhile.
        auto held = heldLevel.load();

        // On failure compare_exchange_weak reloads `held`, so the loop ends once the stored level
        // is at least blockPeak.
        while (blockPeak > held && ! heldLevel.compare_exchange_weak (held, blockPeak))
        {
        }

        blockPeak = 0.0f;
        sampleCounter = 0;
    }
}

void QvMeter::timerCallback()
{
    const auto held = heldLevel.load();
    const auto db = held > 0.0f ? juce::jmax (-100.0f, 20.0f * std::log10 (held)) : -100.0f;

    // The old count is kept for the repaint test. Worked example: held 0.5 is about -6.02 dB,
    // giving 14 - 2.007, which rounds to 12 lit segments; held 0 gives -100 dB and is clamped to
    // 0.
    prevLitSegments = litSegments;
    // Rounded to nearest, halves to even; no upper limit (the drawing is simply full).
    litSegments = juce::jmax (0, (int) std::nearbyint ((float) (segmentCount - topSegments) + db / dbPerSegment));

    // About -0.63 dB a tick, applied to whatever the meter thread left there.
    auto current = held;

    // Each 30 ms tick multiplies by 0.93, so 1.0 falls to about 0.484 after ten ticks, roughly 300
    // ms.
    while (! heldLevel.compare_exchange_weak (current, juce::jmax (0.0f, current * 0.93f)))
    {
    }

    // forceRepaint covers a resize or move that leaves the count unchanged.
    if (litSegments != prevLitSegments || forceRepaint)
        repaint();
}

void QvMeter::resized()
{
    const int w = getWidth(), h = getHeight();
    imageWidth = w;
    imageHeight = h;

    // With an empty size both images are dropped, and paint then only fills the background.
    if (w <= 0 || h <= 0)
    {
        litImage = {};
        unlitImage = {};
        forceRepaint = true;
        return;
    }

    litImage = juce::Image (juce::Image::RGB, w, h, false);
    unlitImage = juce::Image (juce::Image::RGB, w, h, false);

    juce::Graphics lit (litImage);
    juce::Graphics unlit (unlitImage);

    const int n = topSegments + midSegments + lowSegments;
    // s is the segment height: h = 161 gives s = 10, and segment i spans y = 160 - 10i down 10
    // pixels, so segment 1 sits at the bottom.
    const auto s = (float) (h - 1) / (float) n;

    for (int i = 1; i <= n; ++i)
    {
        const auto y = (float) (h - 1) - (float) i * s;
        const juce::Rectangle<float> segment (1.0f, y, (float) (w - 2), s);

        // Segments 1 to 10 use the low shade, 11 to 14 the mid shade, and 15 and 16 the top shade.
        lit.setColour (i <= lowSegments ? lowShade : (i <= lowSegments + midSegments ? midShade : topShade));
        lit.fillRect (segment);
        unlit.setColour (backgroundColour);
        unlit.fillRect (segment);

        for (auto* g : { &lit, &unlit })
        {
            g->setColour (juce::Colour (0xff000000));
            g->drawLine (1.0f, y, (float) (w - 1), y, 2.0f);
        }
    }

    for (auto* g : { &lit, &unlit })
    {
        g->setColour (juce::Colour (0xff000000));
        g->drawRect (0, 0, w, h, 1);
    }

    forceRepaint = true;
}

void QvMeter::moved()
{
    forceRepaint = true;
}

void QvMeter::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff121212));

    if (litImage.isValid() && unlitImage.isValid())
    {
        g.drawImageAt (litImage, 0, 0);

        // Worked example: 12 of 16 segments at 161 px gives a lit height of 121 px, so the dark
        // image covers the top 40 px.
        const auto litHeight = (int) std::nearbyint ((float) litSegments / (float) segmentCount * (float) litImage.getHeight());
        const auto dark = juce::jmax (0, getHeight() - litHeight);

        if (dark > 0)
            g.drawImage (unlitImage, 0, 0, unlitImage.getWidth(), dark, 0, 0, unlitImage.getWidth(), dark);
    }

    forceRepaint = false;
}
