/*
 * Maps a 0..1 time knob onto one of the note-length rows and turns that row's factor into seconds
 * at a tempo.
 */
#include "FxDelaySync.h"

const std::array<FxDelaySyncRow, 22> fxDelaySyncRows { {
    { "1/1", 240.0f },   { "1/2D", 180.0f },   { "1/1T", 159.84f },   { "1/2", 120.0f },    { "1/4D", 90.0f },
    { "1/2T", 79.92f },  { "1/4", 60.0f },     { "1/8D", 45.0f },     { "1/4T", 39.96f },   { "1/8", 30.0f },
    { "1/16D", 22.5f },  { "1/8T", 19.98f },   { "1/16", 15.0f },     { "1/32D", 11.25f },  { "1/16T", 9.99f },
    { "1/32", 7.5f },    { "1/64D", 5.625f },  { "1/32T", 4.995f },   { "1/64", 3.75f },    { "1/128D", 2.8125f },
    { "1/64T", 2.4975f }, { "1/128", 1.875f },
} };

int fxDelaySyncIndex (float control) noexcept
{
    // The (int) cast truncates toward zero. For example, control 0.5 gives 10.5, so row 10, which
    // is 1/16D.
    return (int) (21.0f - 21.0f * control);
}

float fxDelaySyncSeconds (float control, float bpm) noexcept
{
    const auto index = fxDelaySyncIndex (control);

    // The !(bpm > 0) test also rejects NaN tempos.
    if (index < 0 || index >= (int) fxDelaySyncRows.size() || ! (bpm > 0.0f))
        return 0.0f;

    // For example, 1/16D at 120 bpm is 22.5 / 120 = 0.1875 s.
    return fxDelaySyncRows[(std::size_t) index].factor / bpm;
}
