#pragma once

#include "QvModEngine_UnitBase.h"
#include "shared_dsp/QvMod_RateClock.h"

// Modulator kind 4: loops a drawn envelope of 1024 levels (point k at phase k / 1023) at a free rate
// (0.01..10 Hz) or a tempo-synced note value, locked to the host position while it plays with sync on.
//
// Tables arrive from the envelope page (setTable, message thread) and from a restored state
// (setStateString, the thread that restores it). Writers fill the spare of three fixed buffers and
// publish it with one atomic exchange; the audio thread takes the newest at its next block. So the
// audio thread never waits, never allocates and never reads a half-written table. A table handed in is
// heard from the unit's next rendered block; the state text always gives the last table handed in.
class QvMod_MPEnv : public QvModEngine_UnitBase
{
public:
    static constexpr int tableSize = 1024;

    explicit QvMod_MPEnv (int modSlotIndex);

    void initialise() override;
    void setBpm (float bpm) override;
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (float* dest, const juce::dsp::ProcessContextReplacing<float>& audio,
                  float ppqPosition, bool isPlaying, int numSamples) noexcept override;
    void setParameter (int localIndex, float value) noexcept override;

    // Takes a table of exactly 1024 levels; anything else is ignored. Levels are kept within 0..1.
    void setTable (const juce::Array<float>& table) override;

    // The last table handed in, as the byte count "4096", a full stop and the 4096 bytes of its
    // little-endian floats in the framework's MemoryBlock text encoding.
    juce::String getStateString() override;

    // Restores a table from exactly the text getStateString writes; any other text leaves the table.
    void setStateString (const juce::String& text) override;
    void syncToPpq (float ppq) override;

    // The 1024 levels that a text holds, or false when the text is not exactly of the written form.
    static bool decodeTable (const juce::String& text, std::array<float, tableSize>& levels);
    static juce::String encodeTable (const std::array<float, tableSize>& levels);

private:
    struct SyncRow
    {
        const char* name;
        float cyclesPerBar;
        float factor;
    };

    static const std::array<SyncRow, 28> mpEnvSyncRate;

    void readParameters() noexcept;
    void updateRate() noexcept;
    void installNewestTable() noexcept;

    // Writer side, under writerLock: copies the levels into stateTable and publishes them.
    void handOver (const std::array<float, tableSize>& levels);

    std::atomic<float> rateParam { 0.5f };
    std::atomic<int> syncIndexParam { 0 };
    std::atomic<bool> syncParam { false };

    QvMod_RateClock clock;
    static constexpr float tableScale = (float) (tableSize - 1);

    // Three tables of 1024 points and a guard copy of point 0. The audio thread owns activeIndex; the
    // writers own spareIndex; newestIndex holds the third, with newTableFlag set while it is unread.
    std::array<std::array<float, tableSize + 1>, 3> tables {};
    int activeIndex = 0;
    int spareIndex = 1;
    std::atomic<int> newestIndex { 2 };
    static constexpr int newTableFlag = 4;

    juce::CriticalSection writerLock;
    std::array<float, tableSize> stateTable {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvMod_MPEnv)
};
