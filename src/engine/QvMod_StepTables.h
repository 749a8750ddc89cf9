#pragma once

#include <array>

// The note values of the step units. A row is a note of 1/notesPerWhole of a whole note, times a factor
// (1 straight, 1.5 triplet, 0.67 dotted; 0.67 exactly, as stored patterns were tuned against it).
struct QvMod_StepNote
{
    const char* label;
    float notesPerWhole;
    float factor;
};

// The step length of both step units ("_slfo_spd", "_sseq_spd"), fastest first.
extern const std::array<QvMod_StepNote, 25> stepSpeedTable;

// The per-step wave rate of the step LFO ("_slfo_m1_r"); row 0 "Slave" has no note: the step's wave
// then runs one cycle per step.
extern const std::array<QvMod_StepNote, 26> stepRateTable;

// The fraction of one note of the row that passes per sample at the tempo and rate; a non-finite result
// becomes 1e-7, and more than one note per sample is limited to one.
float stepNoteIncrement (const QvMod_StepNote& note, float bpm, float sampleRate) noexcept;

// The swing warp of a 16-step cycle: within each pair of steps the first lasts c / 2 of the pair and
// the second 1 - c / 2. Sampled at 128 points and read with linear interpolation.
struct QvMod_SwingTable
{
    // Rebuilds the table when swingFactor differs from the factor it was built for.
    void update() noexcept;

    // The warped phase of p in [0, 1].
    float warp (float p) const noexcept;

    int stepsPerCycle = 16;
    float swingFactor = 1.0f;
    float builtFactor = 0.0f;
    float pairStart = 0.0f;
    float pairMiddle = 1.0f;
    float pairEnd = 2.0f;
    std::array<float, 129> table {};
    std::array<float, 128> work {};
};
