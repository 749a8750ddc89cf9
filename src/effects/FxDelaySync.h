#pragma once

#include <array>
#include <cstddef>

// The note lengths of the synced delay times: 22 rows from the whole note down to 1/128, with dotted
// (1.5 times) and triplet (0.666 times) values. A row's factor is its length in beats times 60, so
// factor / tempo gives seconds.
struct FxDelaySyncRow
{
    const char* name;
    float factor;
};

extern const std::array<FxDelaySyncRow, 22> fxDelaySyncRows;

// The row a time knob (0..1) selects: (int) (21 - 21 x control), so 1 gives the whole note and only 0
// exactly gives 1/128. Outside 0..21 for controls outside 0..1.
int fxDelaySyncIndex (float control) noexcept;

// The row's length at the tempo in seconds; 0 for a row outside the table.
float fxDelaySyncSeconds (float control, float bpm) noexcept;
