// The four delay kinds heard through the built VST3 in effect slot 1: the repeats' times, free and synced
// and after a tempo change, the ping-pong's channel order, the multi-tap patterns with and without
// spread, and the reverse delay's mirrored, windowed segments. Every delay adds its repeats to the dry
// signal at full level, so times and levels are read against the direct sound in the same output.
#include "support/FxHost.h"

using namespace qvtest;

namespace
{
constexpr double rate = 44100.0;

// A delay in slot 1, fully wet, with the least feedback and the widest tone.
std::unique_ptr<FxHost> delayHost (int type)
{
    auto host = std::make_unique<FxHost> (rate);

    if (host->loaded())
    {
        host->setSlot (0, { { "typ", (float) type }, { "on", 1.0f }, { "mix", 1.0f }, { "k2", 0.5f },
                            { "k3", 0.0f }, { "k4", 1.0f }, { "b1", 0.0f }, { "b2", 0.0f }, { "b4", 0.0f } });
        host->silence (0.5);
    }

    return host;
}

float freeTime (float control, float lowest)
{
    return curveExp20 (control) * (1.0f - lowest) + lowest;
}

// The direct impulse's position and the position of the next repeat on a channel.
std::pair<int, int> directAndRepeat (const juce::AudioBuffer<float>& out, int channel, int at, int searchFrom)
{
    const auto direct = peakPosition (out, channel, at, at + 200);
    return { direct, peakPosition (out, channel, direct + searchFrom, out.getNumSamples()) };
}
} // namespace

TEST (DelayEffect, RepeatsComeAtTheFreeAndSyncedTimesAndFollowTheTempo)
{
    auto host = delayHost (0);
    ASSERT_TRUE (host->loaded());

    struct Case { float knob; bool sync; double bpm; double seconds; };

    // Free: curveExp20 (v) x 0.97 + 0.03 s. Synced at v = 0.5: a dotted 1/16, 22.5 / BPM s.
    const Case cases[] = {
        { 0.5f, false, 120.0, freeTime (0.5f, 0.03f) },
        { 0.1f, false, 120.0, freeTime (0.1f, 0.03f) },
        { 0.5f, true, 120.0, 22.5 / 120.0 },
        { 0.5f, true, 90.0, 22.5 / 90.0 },
        { 1.0f, true, 90.0, 2.0 },              // the whole note, 2.67 s at 90 BPM, limited to 2 s
        { 0.0f, true, 160.0, 1.875 / 160.0 },   // 1/128
    };

    for (const auto& c : cases)
    {
        host->bpm = c.bpm;
        host->setSlot (0, { { "k1", c.knob }, { "b1", c.sync ? 1.0f : 0.0f } });
        host->silence (2.5);   // the new tempo arrives and the time glides to its end

        const auto out = host->render (host->impulse (c.seconds + 0.5, 1000));
        const auto [direct, repeat] = directAndRepeat (out, 0, 1000, (int) (c.seconds * rate * 0.5));
        EXPECT_NEAR (repeat - direct, c.seconds * rate, 2.0) << c.knob << " " << c.sync << " " << c.bpm;
        EXPECT_EQ (peakPosition (out, 1, direct + 100, out.getNumSamples()), repeat);
    }
}

TEST (DelayEffect, TheOffsetKnobScalesTheRightChannelsTime)
{
    auto host = delayHost (0);
    ASSERT_TRUE (host->loaded());
    host->setSlot (0, { { "k1", 0.5f }, { "k2", 1.0f } });   // offset 0.7 + 0.6 = 1.3
    host->silence (2.5);

    const auto seconds = freeTime (0.5f, 0.03f);
    const auto out = host->render (host->impulse (0.8, 1000));
    const auto [left, leftRepeat] = directAndRepeat (out, 0, 1000, 2000);
    const auto [right, rightRepeat] = directAndRepeat (out, 1, 1000, 2000);
    EXPECT_NEAR (leftRepeat - left, seconds * rate, 2.0);
    EXPECT_NEAR (rightRepeat - right, 1.3 * seconds * rate, 2.0);
}

TEST (DelayEffect, PingPongRepeatsCrossFromSideToSide)
{
    auto host = delayHost (1);
    ASSERT_TRUE (host->loaded());

    // Ping on the left, ping + pong on the right, each channel fed by the other's repeats.
    host->setSlot (0, { { "k1", 0.3f }, { "k2", 0.2f }, { "k3", 0.6f } });
    host->silence (2.5);

    const auto ping = freeTime (0.3f, 0.03f) * rate, pong = freeTime (0.2f, 0.03f) * rate;
    const auto out = host->render (host->impulse (1.5, 1000, 0.5f, true, false));
    const auto direct = peakPosition (out, 0, 1000, 1200);

    // Left in, so: left after ping, right after ping + (ping + pong), left again after another ping.
    const auto firstLeft = peakPosition (out, 0, direct + 100, direct + (int) (1.5 * ping));
    const auto firstRight = peakPosition (out, 1, direct + 100, out.getNumSamples());
    const auto secondLeft = peakPosition (out, 0, firstRight + 100, out.getNumSamples());

    EXPECT_NEAR (firstLeft - direct, ping, 2.0);
    EXPECT_NEAR (firstRight - direct, 2.0 * ping + pong, 3.0);
    EXPECT_NEAR (secondLeft - direct, 3.0 * ping + pong, 4.0);

    // Before the first crossing the right channel is silent.
    EXPECT_LT (out.getMagnitude (1, 0, firstRight - 200), 1.0e-6f);
    EXPECT_GT (std::abs (out.getSample (1, firstRight)), 0.05f);
}

TEST (DelayEffect, MultiTapPatternsPlaceTheirTapsAndSpreadPansThem)
{
    auto host = delayHost (3);
    ASSERT_TRUE (host->loaded());
    host->setSlot (0, { { "k1", 0.5f } });
    host->silence (2.5);   // the time glides to its end

    const auto time = freeTime (0.5f, 0.08f) * rate;
    const double fractions[] = { 0.25, 0.5, 0.75, 1.0 };

    struct Case { int mode; bool spread; float left[4]; float right[4]; };

    // Levels of the four taps at 1/4, 1/2, 3/4 and the whole time: without spread as the pattern
    // table gives them, with spread sqrt (1 - p) left and sqrt (p) right of each tap's place p.
    const auto l = [] (float p) { return std::sqrt (1.0f - p); };
    const auto r = [] (float p) { return std::sqrt (p); };
    const Case cases[] = {
        { 0, false, { 1, 0, 0, 0 }, { 1, 0, 0, 0 } },
        { 5, false, { 0, 1, 1, 0 }, { 0, 1, 1, 0 } },
        { 11, false, { 1, 1, 1, 1 }, { 1, 1, 1, 1 } },
        { 11, true, { l (0.2f), l (0.4f), l (0.6f), l (0.8f) }, { r (0.2f), r (0.4f), r (0.6f), r (0.8f) } },
        { 8, true, { 1, l (0.2f), 1, l (0.8f) }, { 0, r (0.2f), 0, r (0.8f) } },
    };

    // Each tap's full level, per channel, read from the pattern that sounds all four equally. The
    // allpass reads of the taps' different fractions spread an impulse over a few samples, which the
    // energy around each place takes in.
    const auto tapLevels = [&] (int mode, bool spread)
    {
        // The spread button is pressed after the pattern knob: the taps follow it all the same.
        host->setSlot (0, { { "k2", ((float) mode + 0.5f) / 12.0f } });
        host->silence (0.1);
        host->setSlot (0, { { "b2", spread ? 1.0f : 0.0f } });
        host->silence (0.6);

        const auto out = host->render (host->impulse (0.5, 1000));
        const auto direct = peakPosition (out, 0, 1000, 1200);
        std::array<std::array<double, 4>, 2> levels {};

        for (int ch = 0; ch < 2; ++ch)
            for (int t = 0; t < 4; ++t)
                levels[(size_t) ch][(size_t) t] = energyAround (out, ch, direct + (int) std::round (fractions[t] * time));

        return levels;
    };

    const auto full = tapLevels (11, false);

    // 0.5 in, 2.1 out: the repeats sound about as loud as the direct impulse.
    for (const auto& channel : full)
        for (auto level : channel)
            EXPECT_NEAR (level, 0.5 * centreGain(), 0.15 * centreGain());

    for (const auto& c : cases)
    {
        const auto levels = tapLevels (c.mode, c.spread);

        for (int ch = 0; ch < 2; ++ch)
            for (int t = 0; t < 4; ++t)
                EXPECT_NEAR (levels[(size_t) ch][(size_t) t] / full[(size_t) ch][(size_t) t], ch == 0 ? c.left[t] : c.right[t], 0.01)
                    << "mode " << c.mode << " spread " << c.spread << " tap " << t << " ch " << ch;
    }
}

TEST (DelayEffect, ReverseDelayMirrorsEachSegmentUnderItsWindow)
{
    auto host = delayHost (2);
    ASSERT_TRUE (host->loaded());

    // Time 0.3: curveExp20 (0.3) x 0.9 + 0.1 s; a segment of K = floor (time x fs) samples is written
    // forwards and read from its end backwards, weighted by two humps of |sin|; the reversed sound then
    // passes the main line of the same time.
    host->setSlot (0, { { "k1", 0.3f } });
    host->silence (2.0);   // the time glides to its end, and more than half a second of silence restarts the segment

    const auto seconds = freeTime (0.3f, 0.1f);
    const auto segment = (int) std::floor (seconds * (float) rate);
    const auto delay = (double) seconds * rate;

    // Two impulses into the first segment (which starts with the block of the first one).
    auto input = host->impulse (1.0, 0, 0.0f);
    input.setSample (0, 0, 1.0e-3f);
    input.setSample (1, 0, 1.0e-3f);
    const int first = 1000, second = 3000;

    for (int ch = 0; ch < 2; ++ch)
    {
        input.setSample (ch, first, 1.0f);
        input.setSample (ch, second, 0.5f);
    }

    const auto out = host->render (input);

    // The slot hears the input after the chain's latency; its segment starts with the block.
    const auto latency = peakPosition (out, 0, first, first + 200) - first;

    const auto window = [segment] (int position)
    {
        const auto w = [] (int i) { return i < 128 ? std::abs (std::sin (juce::MathConstants<double>::pi * i / 63.0)) : 0.0; };
        const auto x = (double) position / segment * 127.0;
        const auto i = (int) x;
        const auto f = x - i;
        return f * w (i) + (1.0 - f) * w (i + 1);
    };

    // The second impulse comes back first, from its mirrored place in the segment, then the first.
    const auto back = [&] (int at)
    {
        const auto expected = segment - (at + latency) + delay;
        const auto found = peakPosition (out, 0, (int) expected - 20, (int) expected + 20);
        EXPECT_NEAR (found, expected, 2.0) << at;
        return found;
    };

    const auto secondBack = back (second);
    const auto firstBack = back (first);
    EXPECT_LT (secondBack, firstBack);

    const auto ratio = energyAround (out, 0, firstBack) / energyAround (out, 0, secondBack);
    const auto expectedRatio = window (segment - (first + latency)) / (0.5 * window (segment - (second + latency)));
    EXPECT_NEAR (ratio, expectedRatio, 0.02 * expectedRatio);
}
