/*
 * Checks the step tables' row patterns and labels, one note increment, and the swing warp, against
 * the shown patterns and numbers. Each group of three rows holds a note value at factor 1.0, half
 * that value at factor 1.5, and the same value at factor 0.67. Each group has half the notes per
 * whole of the one before. A sixteenth at 120 bpm and 48 kHz spans 6000 samples, so the
 * increment's reciprocal is 6000.
 */
#include "engine/QvMod_StepTables.h"

#include <gtest/gtest.h>

TEST (StepTables, NoteRowsFollowTheirGroupPattern)
{
    const auto checkGroups = [] (auto begin, int groups, float firstNotes)
    {
        auto notes = firstNotes;

        // The speed table runs 32 down to 0.5 notes per whole over rows 0 to 20.
        for (int g = 0; g < groups; ++g, notes *= 0.5f)
        {
            const auto* row = begin + 3 * g;
            EXPECT_EQ (row[0].notesPerWhole, notes);
            EXPECT_EQ (row[0].factor, 1.0f);
            EXPECT_EQ (row[1].notesPerWhole, notes * 0.5f);
            EXPECT_EQ (row[1].factor, 1.5f);
            EXPECT_EQ (row[2].notesPerWhole, notes);
            EXPECT_EQ (row[2].factor, 0.67f);
        }
    };

    checkGroups (stepSpeedTable.data(), 7, 32.0f);
    // Row 0 of the rate table is "Slave" and sits outside the pattern, so its groups start at row
    // 1, from 64.
    checkGroups (stepRateTable.data() + 1, 8, 64.0f);
    EXPECT_STREQ (stepSpeedTable[3].label, "1/16");
    EXPECT_STREQ (stepSpeedTable[24].label, "32/1");
    EXPECT_STREQ (stepRateTable[0].label, "Slave");
    EXPECT_STREQ (stepRateTable[25].label, "4/1");

    // One sixteenth at 120 bpm lasts 125 ms.
    EXPECT_NEAR (1.0f / stepNoteIncrement (stepSpeedTable[3], 120.0f, 48000.0f), 6000.0f, 0.01f);
}

TEST (StepTables, SwingWarpGivesTheFirstStepOfAPairItsShare)
{
    QvMod_SwingTable swing;

    for (const auto c : { 1.0f, 1.35f, 1.8f })
    {
        swing.swingFactor = c;
        swing.update();

        // Where the warped phase enters the second step of the first pair (1/16) and the next pair (2/16).
        const auto crossing = [&] (float level)
        {
            float lo = 0.0f, hi = 0.25f;

            for (int i = 0; i < 40; ++i)
                (swing.warp ((lo + hi) * 0.5f) < level ? lo : hi) = (lo + hi) * 0.5f;

            return lo;
        };

        // At c = 1.35 the first step ends 0.675 of the way through the pair, and at c = 1 halfway.
        EXPECT_NEAR (crossing (1.0f / 16.0f) / (2.0f / 16.0f), c / 2.0f, 0.02f) << c;
        // The pair boundary stays at 2/16 for every swing factor.
        EXPECT_NEAR (crossing (2.0f / 16.0f), 2.0f / 16.0f, 0.002f) << c;
        EXPECT_NEAR (swing.warp (1.0f), 1.0f, 1.0e-6f);
        EXPECT_EQ (swing.warp (0.0f), 0.0f);
    }
}
