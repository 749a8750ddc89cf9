#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

// One row of a tempo table: its label, its note length in bars and its factor (1 straight, 0.67 dotted,
// 1.5 triplet; the dotted factor is 0.67 exactly, as stored presets were tuned against it).
struct QvMod_SyncRow
{
    const char* name;
    float lengthInBars;
    float factor;
};

// The 27 synced LFO rates, slowest ("16/1") first; the normalised rate knob picks row int(value x 26).
extern const std::array<QvMod_SyncRow, 27> modSyncRates;

// Cycles per second of the synced LFO rate row int(value x 26) at the tempo; 0 for a row outside 0..26.
float modSyncRateHz (float value, float bpm) noexcept;

// The phase clock of the periodic modulators. The owner reads and writes its fields on the audio thread
// only; parameters reach it through the owner's atomics at block start.
struct QvMod_RateClock
{
    // Derives samplesPerBeat and the increment from rate, sync and bpm at the sample rate of the owner's
    // spec (44.1 kHz while it has none):
    // a free rate of 0.01 x 2000^rate Hz, or the synced row. A non-finite increment becomes 1e-7.
    void update() noexcept;

    // The phase that the host's position in quarter notes dictates: frac(samplesPerBeat x increment x ppq).
    float phaseAt (double ppq) const noexcept;

    const juce::dsp::ProcessSpec* ownerSpec = nullptr;   // the owner's own spec, which its prepare sets
    float phase = 0.0f;
    float increment = 0.0f;
    float offset = 0.0f;
    bool sync = false;
    float bpm = 120.0f;
    float samplesPerBeat = 0.0f;
    float rate = 0.5f;
    int syncIndex = 0;
    float sampleRateUsed = 0.0f;   // the owner's rate at the last update
};
