/*
 * Checks the modulation wave shapes and the tempo-synced rate table. Each shape built by
 * makeWaveShape from an id is probed at phases 0, 0.25, 0.5 and 0.75, and ids outside the known
 * set must fall back to the sine. A WaveShapeTable filled from a shape is read between and beyond
 * its entries. The id orders for the LFO and step units, and modSyncRateHz's mapping of a 0..1
 * value and a tempo to Hz, are pinned to exact numbers.
 */
#include "shared_dsp/QvMod_RateClock.h"
#include "shared_dsp/WaveShape.h"

#include <gtest/gtest.h>

TEST (WaveShape, ShapesHaveTheirLevelsAtQuarterPhases)
{
    struct Case { int id; std::array<float, 4> y; };
    const Case cases[] = {
        { WaveShape::sin,      { 0.0f, 0.42f, 1.0f, 0.42f } },
        { WaveShape::sinRev,   { 1.0f, 0.42f, 0.0f, 0.42f } },
        { WaveShape::tri,      { 0.0f, 0.5f, 1.0f, 0.5f } },
        { WaveShape::triRev,   { 1.0f, 0.5f, 0.0f, 0.5f } },
        { WaveShape::up,       { 0.0f, 0.25f, 0.5f, 0.75f } },
        { WaveShape::upC1,     { 0.0f, 0.0039f, 0.0625f, 0.3164f } },
        { WaveShape::upC2,     { 0.0f, 0.7071f, 0.8409f, 0.9306f } },
        { WaveShape::down,     { 1.0f, 0.75f, 0.5f, 0.25f } },
        { WaveShape::downC1,   { 1.0f, 0.2929f, 0.1591f, 0.0694f } },
        { WaveShape::downC2,   { 1.0f, 0.9961f, 0.9375f, 0.6836f } },
        { WaveShape::rectDown, { 1.0f, 1.0f, 1.0f, 0.0f } },
        { WaveShape::rectUp,   { 0.0f, 0.0f, 0.0f, 1.0f } },
        { WaveShape::bias,     { 1.0f, 1.0f, 1.0f, 1.0f } },
    };

    for (const auto& c : cases)
    {
        const auto shape = makeWaveShape (c.id);

        // Only the four quarter phases in [0, 1) are read, and each level must match within 1e-4.
        for (int q = 0; q < 4; ++q)
            EXPECT_NEAR (shape ((float) q * 0.25f), c.y[(size_t) q], 1.0e-4f) << WaveShape::names[(size_t) c.id] << " at " << q;
    }
}

TEST (WaveShape, UnknownIdsGiveSinAndSinStaysInRange)
{
    const auto sin = makeWaveShape (WaveShape::sin);

    // Exact equality: the fallback must be the sine itself, not an approximation of it.
    for (const auto id : { 13, -1, 1000 })
        for (float x = 0.0f; x <= 1.0f; x += 0.01f)
            EXPECT_EQ (makeWaveShape (id) (x), sin (x));

    // 10001 evenly spaced phases, from 0 to 1 inclusive, must all read within [0, 1].
    for (int i = 0; i <= 10000; ++i)
    {
        const auto y = sin ((float) i / 10000.0f);
        EXPECT_GE (y, 0.0f);
        EXPECT_LE (y, 1.0f);
    }
}

TEST (WaveShape, TableInterpolatesAndClamps)
{
    WaveShapeTable<128> rectDown;
    rectDown.fill (makeWaveShape (WaveShape::rectDown));

    EXPECT_FLOAT_EQ (rectDown.lookup (0.49f), 1.0f);
    // At 0.5 the lookup reads halfway across the shape's step from 1 to 0, while 0.49 and 0.51
    // read the levels on either side of it.
    EXPECT_FLOAT_EQ (rectDown.lookup (0.5f), 0.5f);
    EXPECT_FLOAT_EQ (rectDown.lookup (0.51f), 0.0f);
    // Phases below 0 read the first entry and phases above 1 the last, rather than wrapping.
    EXPECT_FLOAT_EQ (rectDown.lookup (-3.0f), 1.0f);
    EXPECT_FLOAT_EQ (rectDown.lookup (7.0f), 0.0f);

    WaveShapeTable<128> sinRev;
    sinRev.fill (makeWaveShape (WaveShape::sinRev));
    EXPECT_NEAR (sinRev.lookup (0.0f), 1.0f, 1.0e-6f);
}

TEST (WaveShape, UnitMapsFollowTheirPagesOrder)
{
    EXPECT_EQ (WaveShape::lfoShapeIds, (std::array<int, 7> { 0, 2, 4, 7, 5, 8, 10 }));
    EXPECT_EQ (WaveShape::stepShapeIds, (std::array<int, 13> { 0, 1, 2, 3, 4, 7, 5, 8, 6, 9, 11, 10, 12 }));
}

TEST (ModSyncRate, RowsGiveTheirCyclesPerBeat)
{
    // Cycles per beat = Hz at 60 bpm.
    EXPECT_FLOAT_EQ (modSyncRateHz (14.0f / 26.0f + 0.001f, 120.0f), 2.0f);
    EXPECT_FLOAT_EQ (modSyncRateHz (0.0f, 120.0f), 0.03125f);
    EXPECT_FLOAT_EQ (modSyncRateHz (1.0f, 120.0f), 32.0f);
    EXPECT_FLOAT_EQ (modSyncRateHz (0.999f, 60.0f), 12.0f);
    EXPECT_FLOAT_EQ (modSyncRateHz (0.55f, 120.0f), 2.0f);
    EXPECT_NEAR (modSyncRateHz (3.0f / 26.0f + 0.001f, 60.0f), 0.08375f, 1.0e-6f);
    EXPECT_EQ (modSyncRateHz (1.1f, 120.0f), 0.0f);
    EXPECT_EQ (modSyncRateHz (-0.1f, 120.0f), 0.0f);

    // Each row's centre value at 100 bpm must give a higher rate than the row before it, so the
    // rows rise strictly. The loop starts at 1 because row 0 has no row before it.
    for (size_t row = 1; row < modSyncRates.size(); ++row)
        EXPECT_GT (modSyncRateHz (((float) row + 0.5f) / 26.0f, 100.0f), modSyncRateHz (((float) row - 0.5f) / 26.0f, 100.0f));
}
