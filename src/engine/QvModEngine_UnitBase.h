#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_data_structures/juce_data_structures.h>
#include <juce_dsp/juce_dsp.h>
#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <unordered_map>

// The interface of the five modulator kinds (LFO, step LFO, step sequencer, envelope follower,
// multi-point envelope). Each modulation slot of the bank owns one unit of every kind for its whole
// life; only the selected unit renders, so the others keep their state untouched.
//
// Threads. setParameter runs on whichever thread changed the parameter (the audio thread for host
// automation, the message thread otherwise) and only stores the raw value into an atomic. The audio
// thread takes those values at the start of each block and derives everything else (increments,
// coefficients, ramp targets) itself, so no derived state is ever shared. prepare, reset, setBpm,
// syncToPpq and process run on the audio thread (prepare in the host's prepare call).
//
// Display. The editor's pages observe juce::Values, which may only be touched on the message thread.
// A unit's process publishes its display figure into an atomic (at most once per timer period, or at
// every step change for the step kinds); the unit's 40 ms timer, on the message thread, copies the
// figure into the Value. The step-order tables below serve the step sequencer's directions.
class QvModEngine_UnitBase : public juce::Timer
{
public:
    explicit QvModEngine_UnitBase (int modSlotIndex);
    ~QvModEngine_UnitBase() override;

    // Message thread: copies what the audio thread published into the display Value(s) and asks for
    // the next publication.
    void timerCallback() override;

    virtual void initialise() {}
    virtual void reset() {}
    virtual void setBpm (float) {}
    virtual void prepare (const juce::dsp::ProcessSpec& spec) = 0;

    // Writes numSamples values 0..1 into dest. audio is the engine's block (the envelope follower
    // reads it); ppqPosition is the host position of the block's first sample in quarter notes.
    virtual void process (float* dest, const juce::dsp::ProcessContextReplacing<float>& audio,
                          float ppqPosition, bool isPlaying, int numSamples) noexcept = 0;

    // Stores the raw parameter value of the unit's ID at localIndex in getIdList(); any other index is
    // ignored. parameterChanged looks an ID up and calls it, for callers that hold only the ID.
    virtual void setParameter (int localIndex, float value) noexcept = 0;
    void parameterChanged (const juce::String& id, float value) { setParameter (findParameter (id), value); }

    virtual void setTable (const juce::Array<float>&) {}
    virtual juce::String getStateString() { return {}; }
    virtual void setStateString (const juce::String&) {}

    // The Value the kind hands out for its slot display (the LFO hands out its held level).
    virtual juce::Value getDisplayValue();

    // Sets the phase as a playing block would at this host position (phase-driven kinds only).
    virtual void syncToPpq (float) {}

    // The step of a pattern of length steps from start in the given direction (0 forward, 1 backward,
    // 2 ping-pong, 3 ping-pong with repeated ends, 4 random, 5 random walk from current); stores the
    // step into position and returns it.
    int nextStepIndex (int& position, int direction, int start, int length, int current) noexcept;
    void buildStepOrderTables();

    // A Value sharing this unit's own display value (phase, running step or follower level).
    juce::Value getUnitDisplayValue() { return juce::Value (displayValue); }

    int getModSlotIndex() const noexcept { return modSlotIndex; }
    double getSampleRate() const noexcept { return processSpec.sampleRate; }
    const juce::StringArray& getIdList() const noexcept { return idList; }

    static constexpr int timerPeriodMs = 40;

protected:
    // Builds the unit's IDs ("m" + slot number + suffix) in the local order setParameter takes.
    void addParameterId (const juce::String& suffix);

    // The position of id in the unit's ID list, or -1.
    int findParameter (const juce::String& id) const noexcept;

    // Audio thread: hands a display figure to the next timer callback.
    void publishDisplay (double value) noexcept;

    juce::dsp::ProcessSpec processSpec { 44100.0, 10, 1 };
    const int modSlotIndex;
    juce::Value displayValue;
    juce::StringArray idList;
    std::atomic<bool> publishFlag { true };
    juce::Random random;

    // Running steps are shown as whole numbers, phases and levels as fractions.
    bool displayIsStep = false;

    std::array<std::array<int, 30>, 16> pingPongOrder {};
    std::array<std::array<int, 32>, 16> pingPongRepeatOrder {};
    std::array<int, 64> stepWrapTable {};

private:
    std::unordered_map<juce::String, int> idIndex;
    std::atomic<double> publishedDisplay { 0.0 };
    std::atomic<juce::uint32> publishCount { 0 };
    juce::uint32 copiedCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvModEngine_UnitBase)
};
