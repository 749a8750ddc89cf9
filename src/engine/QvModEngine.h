#pragma once

#include "shared_dsp/BlockRamp.h"
#include "QvModEngine_UnitBase.h"
#include "QvMod_EnvF.h"
#include "QvMod_LFO.h"
#include "QvMod_MPEnv.h"
#include "QvMod_StepLFO.h"
#include "QvMod_StepSEQ.h"
#include "shared_dsp/SmoothingLowPass.h"

// The modulator bank: produces the two modulation sources MOD1 and MOD2 (values 0..1 per sample) into
// the engine's two-channel modSourceBuffer. Each slot owns one unit of each of the five modulator kinds
// (index = modulator kind: 0 LFO, 1 step LFO, 2 step sequencer, 3 envelope follower, 4 multi-point
// envelope) for the bank's whole life; the slot's selected kind ("m1_typ" / "m2_typ") renders, the
// others keep their state. The slot's output then runs through an optional smoothing low-pass
// ("m1_smth" / "m2_smth": 100 Hz falling to 2.1 Hz), whose amount ramps one step per block.
//
// The bank's IDs (per slot "_typ", "_smth" and every kind's list) stand in getParameterIds() in a fixed
// local order; setParameter takes that index and passes a unit's ID on by the unit's own index, found
// once at construction. The engine hands every other ID here too; parameterChanged ignores what it does
// not hold. setParameter may run on any thread and only stores; prepare, reset, process, setBpm and
// retrigger run on the audio thread; the accessors on the message thread.
class QvModEngine
{
public:
    static constexpr int numSlots = 2;
    static constexpr int numKinds = 5;

    QvModEngine();
    ~QvModEngine();

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    void setParameter (int localIndex, float value) noexcept;
    void parameterChanged (const juce::String& id, float value);
    const juce::StringArray& getParameterIds() const noexcept { return parameterIds; }

    // Renders numSamples values of each slot into channel 0 (MOD1) and channel 1 (MOD2) of
    // modSourceBuffer. ppqPosition and isPlaying are the engine's transport for this block (ppq 0 while
    // stopped); audio is the engine's block before its input gain (the envelope followers read it).
    void process (juce::AudioBuffer<float>& modSourceBuffer, const juce::dsp::ProcessContextReplacing<float>& audio,
                  float ppqPosition, bool isPlaying, int numSamples) noexcept;

    // A new host tempo above 0, for every unit of both slots.
    void setBpm (float bpm);

    // The transport started: the step LFO and step sequencer of both slots start a fresh pattern.
    void retrigger();

    // The multi-point envelope unit of a slot (0 or 1), or nullptr.
    QvMod_MPEnv* getMpEnvUnit (int slot);

    // That unit's table as state text, or an empty text for a slot outside 0..1.
    juce::String getMpEnvStateString (int slot);
    void setMpEnvStateString (int slot, const juce::String& text);

    // A Value sharing the display value of unit (slot, kind): the LFO's phase, a step unit's running
    // step, the follower's level or the envelope's phase. A fallback Value outside the ranges.
    juce::Value getModUnitValue (int slot, int kind);

    // A Value sharing the held sample-and-hold level of the slot's LFO.
    juce::Value getModSlotDisplayValue (int slot);

private:
    struct Slot
    {
        std::array<std::unique_ptr<QvModEngine_UnitBase>, numKinds> units;
        std::atomic<int> selectedKind { 0 };
        std::atomic<float> smoothingTarget { 0.0f };
        juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> smoothingValue;
        float appliedSmoothing = 0.0f;
        SmoothingLowPass smoothingFilter;
        bool smoothingOn = false;
    };

    // Where a local index goes: slot, kind (or the slot's own kind selector or smoothing) and the
    // unit's own index (-1 for an ID the unit ignores).
    struct Route
    {
        int slot;
        int kind;
        int unitIndex;
    };

    void buildRoutes();
    void applySmoothing (Slot& slot) noexcept;

    juce::dsp::ProcessSpec processSpec { 0.0, 0, 0 };
    bool prepared = false;
    std::array<Slot, numSlots> slots;
    BlockRampClock rampClock;
    juce::StringArray parameterIds;
    std::vector<Route> routes;
    juce::Value fallbackValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvModEngine)
};
