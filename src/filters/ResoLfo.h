#pragma once

#include "SmoothedTableBuffer.h"
#include "shared_dsp/WaveShape.h"

#include <juce_dsp/juce_dsp.h>

// The resonator's tempo table, fastest first: index 0 "1/64" to 26 "16/1" (the modulators' table read
// backwards). A row's rate is m / (whole note in seconds x L), L its length in whole notes and m 1, 1.5
// for a triplet or 0.67 for a dotted value; an index outside 0..26 gives 0 Hz.
float resoLfoSyncRateHz (int index, float bpm) noexcept;

// The cycles per quarter note of a row, whatever the tempo: m / (4 L); 0 outside the table.
double resoLfoCyclesPerQuarter (int index) noexcept;

// One of the resonator's two LFOs: a control signal 0..1 per host sample from one of seven tabulated
// shapes ("Sin", "Tri", "Up", "Down", "Curve1", "Curve2", "Rect") or a sample-and-hold ("Rnd"), at a
// free rate in Hz or at a row of the resonator's tempo table.
//
// The rate glides over 1 ms whenever it changes. While the host plays, a synced LFO takes its phase from
// the song position at the start of every block, so its cycle stays on the note grid; only then does the
// phase offset shift what it reads. The sample-and-hold draws a new value at the end of a block in which
// the phase wrapped, so it changes at block boundaries only.
//
// Audio thread only: the resonator mode takes its parameters at block start and hands them on here.
class ResoLfo
{
public:
    ResoLfo();

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;

    void setRate (float hz) noexcept;
    void setWave (float value) noexcept;
    void setSyncIndex (int index) noexcept;
    void setSync (bool on) noexcept;
    void setPhaseOffset (float value) noexcept;
    void setBpm (float newBpm) noexcept;

    // While the host plays: a synced LFO jumps to the phase the song position in quarter notes gives.
    void syncToPpq (float ppq) noexcept;

    // Writes n control values 0..1.
    void render (float* out, int n) noexcept;

    float getPhase() const noexcept { return (float) phase; }
    float getTargetRate() const noexcept { return phasor.smoothed.getTargetValue(); }
    bool isSynced() const noexcept { return phasor.on; }

private:
    juce::dsp::ProcessSpec processSpec { 44100.0, 512, 2 };
    float bpm = 120.0f;
    int syncIndex = 0;

    // on: the sync switch; smoothed: the rate in Hz (the phases go straight into the output).
    SmoothedTableBuffer phasor;
    float sampleRate = 48000.0f;
    float inverseSampleRate = 1.0f / 48000.0f;
    float samplesPerBeat = 24000.0f;

    // Kept in double so that a long song's worth of blocks adds no drift.
    double phase = 0.0;
    float phaseOffset = 0.0f;
    std::array<WaveShapeTable<64>, 7> waveTables;
    int wave = 0;
    float lastPhase = -1.0f;
    float heldValue = 0.0f;
    juce::Random random;
};
