#include "panels/QvMeter.h"
#include "support/LookRig.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace
{
// Hands the bar a block and lets it analyse it as its meter thread would, then runs one timer tick.
int litAfter (QvMeter& meter, const std::vector<float>& block)
{
    meter.pushSamples (block.data(), (int) block.size());
    meter.useTimeSlice();
    meter.timerCallback();
    return meter.getLitSegments();
}

std::vector<float> constant (float v, int n = 512)
{
    return std::vector<float> ((size_t) n, v);
}
} // namespace

TEST (QvMeter, PeaksLightTheirSegments)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();

    struct Case
    {
        const char* name;
        std::vector<float> block;
        int lit;
    };

    std::vector<float> sine (512);

    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = std::sin (0.05f * (float) i) * (i == 100 ? 1.0f : 0.999f);

    sine[100] = 1.0f;

    auto longBlock = constant (0.0f, 1024);
    std::fill (longBlock.begin() + 512, longBlock.end(), 1.0f);

    auto mixed = constant (0.5f);
    mixed[3] = nan;
    mixed[7] = inf;

    const Case cases[] = {
        { "full scale", constant (1.0f), 14 },
        { "full-scale sine", sine, 14 },
        { "half scale", constant (0.5f), 12 },
        { "all negative", constant (-0.5f), 0 },
        { "+6 dBFS", constant (2.0f), 16 },
        { "+12 dBFS lights more than all", constant (4.0f), 18 },
        { "silence", constant (0.0f), 0 },
        { "only the first 512 samples count", longBlock, 0 },
        { "not-a-number counts as silence", constant (nan), 0 },
        { "infinity counts as silence", constant (inf), 0 },
        { "non-finite samples among others", mixed, 12 },
    };

    for (const auto& c : cases)
    {
        QvMeter meter;
        EXPECT_EQ (litAfter (meter, c.block), c.lit) << c.name;
        EXPECT_TRUE (std::isfinite (meter.getHeldLevel())) << c.name;
    }
}

TEST (QvMeter, PeaksEnterAfter128CountedSamples)
{
    QvMeter meter;
    const auto small = constant (1.0f, 100);

    // 100 samples cross no 128-sample boundary: the peak waits in the block.
    EXPECT_EQ (litAfter (meter, small), 0);
    EXPECT_EQ (litAfter (meter, constant (0.0f, 30)), 14) << "pooled with the next chunk";

    // No new samples: nothing is analysed again, and the thread may sleep until the next block
    // moves the bar to the front of its queue.
    meter.useTimeSlice();
    EXPECT_EQ (meter.useTimeSlice(), 100);
}

TEST (QvMeter, HoldFallsAboutOneSegmentEvery143Milliseconds)
{
    QvMeter meter;
    ASSERT_EQ (litAfter (meter, constant (1.0f)), 14);

    std::vector<int> ticksAt;   // the tick at which each segment went dark

    for (int tick = 2; tick < 200 && meter.getLitSegments() > 0; ++tick)
    {
        const auto before = meter.getLitSegments();
        meter.timerCallback();

        if (meter.getLitSegments() < before)
            ticksAt.push_back (tick);
    }

    ASSERT_EQ (ticksAt.size(), 14u);
    EXPECT_EQ (ticksAt.front(), 4);
    // 0.93 a tick is 0.63 dB: 3 dB take about 4.76 ticks of 30 ms.
    const auto perSegment = (float) (ticksAt.back() - ticksAt.front()) / 13.0f;
    EXPECT_NEAR (perSegment, 4.76f, 0.1f);
}

TEST (QvMeter, ShadesAndTheLitPart)
{
    QvMeter meter;
    meter.setMeterColour (juce::Colour (0xff59bed2));
    EXPECT_EQ (meter.lowShade.getARGB(), 0xff397a87u);
    EXPECT_EQ (meter.midShade.getARGB(), 0xff68c3d6u);
    EXPECT_EQ (meter.topShade.getARGB(), 0xffabdee8u);

    // 16 segments of 10 pixels: segment i (from 1 at the bottom) spans y = 160 - 10 i to 170 - 10 i.
    meter.setSize (12, 161);
    litAfter (meter, constant (0.5f));
    ASSERT_EQ (meter.getLitSegments(), 12);

    const auto image = qvtest::paintToImage (meter);
    const auto centreOf = [&] (int segment) { return image.getPixelAt (6, 165 - 10 * segment); };

    EXPECT_EQ (centreOf (1).getARGB(), 0xff397a87u);
    EXPECT_EQ (centreOf (10).getARGB(), 0xff397a87u);
    EXPECT_EQ (centreOf (11).getARGB(), 0xff68c3d6u);
    EXPECT_EQ (centreOf (12).getARGB(), 0xff68c3d6u);
    EXPECT_EQ (centreOf (13).getARGB(), 0xff121212u) << "unlit";
    EXPECT_EQ (centreOf (16).getARGB(), 0xff121212u);
    EXPECT_EQ (image.getPixelAt (0, 80).getARGB(), 0xff000000u) << "outline";
    EXPECT_EQ (image.getPixelAt (6, 160).getARGB(), 0xff000000u) << "segment line";

    // A new colour renders the images again at once.
    meter.setMeterColour (juce::Colour (0xffd2a059));
    EXPECT_EQ (qvtest::paintToImage (meter).getPixelAt (6, 155), juce::Colour (0xffd2a059).darker (0.55f));

    // +6 dBFS and more fill the bar.
    litAfter (meter, constant (4.0f));
    EXPECT_EQ (qvtest::paintToImage (meter).getPixelAt (6, 5), juce::Colour (0xffd2a059).brighter (0.99f));
}

TEST (QvMeter, BadPushesAreIgnored)
{
    QvMeter meter;
    litAfter (meter, constant (1.0f));
    const auto held = meter.getHeldLevel();

    meter.pushSamples (nullptr, 100);
    meter.useTimeSlice();
    EXPECT_EQ (meter.getHeldLevel(), held);

    const float one = 1.0f;
    meter.pushSamples (&one, -5);
    meter.useTimeSlice();
    EXPECT_EQ (meter.getHeldLevel(), held);
}
