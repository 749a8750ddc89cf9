#pragma once

#include "QvModEngine_UnitBase.h"
#include "shared_dsp/QvMod_RateClock.h"
#include "QvMod_StepTables.h"
#include "shared_dsp/WaveShape.h"

// What the step LFO and the step sequencer share: sixteen steps of one wave shape each, scaled by the
// step's value and switchable off; a start step, a size, a speed from stepSpeedTable and a swing; and
// a sequence phase (one cycle = 16 steps) locked to the host's position in every playing block.
//
// The count of whole cycles since the transport started comes from the host position too (the cycle at
// the block start less the cycle at the first playing block), so a cycle boundary that falls exactly on
// a block boundary is counted like any other. While the host is stopped the unit holds its last output
// value, so the slot never repeats a stale block.
class QvMod_StepUnit : public QvModEngine_UnitBase
{
public:
    static constexpr int numSteps = 16;

    explicit QvMod_StepUnit (int modSlotIndex);

    void reset() override;
    void setBpm (float bpm) override;
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void syncToPpq (float ppq) override;

protected:
    // Audio thread: takes the parameter atomics into the block's plain copies.
    virtual void readParameters() noexcept;

    // Step duration and the clock increments for the current speed row, tempo and sample rate.
    void applySpeed() noexcept;

    // Starts a playing block at the host position: sets the sequence phase and cycle count and the
    // swing table; returns the phase.
    float startPlayingBlock (float ppq) noexcept;

    // Advances the sequence phase by one sample, counting wrapped cycles; returns the (swung) phase.
    float advanceSequence (float& p) noexcept;

    // Ends a playing block: stores the phases and remembers where the next block should begin.
    void endPlayingBlock (float p, float w, const float* dest, int numSamples) noexcept;

    // A stopped block: holds the last output value and shows the start step.
    void renderStopped (float* dest, int numSamples) noexcept;

    float stepLevel (int step, float wavePhase) const noexcept;

    // The 16th of the cycle (0..15) at a (swung) phase.
    static int tickOf (float q) noexcept { return (int) std::floor (q * 15.9999f); }

    // Wraps a phase into (0, 1] the way subtracting 1 until it is at most 1 would.
    static float wrapPhase (float w) noexcept { return w > 1.0f ? w - std::ceil (w - 1.0f) : w; }

    // Starts a block: a stopped host gets a held block and false; a playing one takes the parameters
    // and the speed, and true.
    bool beginBlock (float* dest, bool isPlaying, int numSamples) noexcept;

    // Where a kind's ID list holds the IDs both kinds take: speed, start, size and swing among its
    // pattern IDs, then from firstStep on its families of numSteps per-step IDs, waves first and values
    // second.
    struct SharedIds
    {
        int speed, start, size, swing, firstStep;
    };

    // Stores a value of one of those IDs and returns true; false for an ID of the kind's own.
    bool storeSharedParameter (const SharedIds& ids, int localIndex, float value) noexcept;

    void storeStepOn (int step, bool on) noexcept;

    std::atomic<int> speedParam { 9 };
    std::atomic<int> startParam { 0 };
    std::atomic<int> sizeParam { 15 };
    std::atomic<float> swingParam { 0.5f };
    std::array<std::atomic<int>, numSteps> stepWaveParam {};
    std::array<std::atomic<float>, numSteps> stepValueParam {};
    std::array<std::atomic<bool>, numSteps> stepOnParam {};

    // The block's copies, read and written on the audio thread only.
    int speedIndex = 9;
    int start = 0;
    int size = 15;
    float swing = 0.5f;
    std::array<int, numSteps> stepWave {};
    std::array<float, numSteps> stepValue {};
    std::array<bool, numSteps> stepOn {};

    std::array<WaveShapeTable<128>, 13> waveTables;
    QvMod_RateClock sequenceClock;
    QvMod_RateClock waveClock;
    QvMod_SwingTable swingTable;
    bool swingApplied = false;

    juce::int64 cycleCount = 0;

private:
    double startPpq = 0.0;
    bool awaitingFirstBlock = true;
    double expectedPosition = 0.0;
    bool positionKnown = false;
    float heldOutput = 0.0f;
};
