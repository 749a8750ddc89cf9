#pragma once

#include "QvFxLib_FxParamValStorage.h"
#include "shared_dsp/BlockRamp.h"
#include "QvFxLib_FxProcBase.h"
#include "qvFx_FxUnitBase.h"

// One effect slot (index 0 FX1, 1 FX2) as the main engine drives it: built with its slot index, given
// the play head, prepared, reset, handed its own eleven parameters ("fx1_on", "fx1_typ", "fx1_mix",
// "fx1_k1".."fx1_k4", "fx1_b1".."fx1_b4") and run in place on every block.
//
// The slot owns one unit of each of the eighteen effect types (FxType order) and runs the one that "typ"
// selects, and while a type change crossfades, the one before it too. Around the unit the slot provides
// what all types share: the power switch with its ramp, the crossfade on a type change, and two lanes of
// what it lends a running unit (FxSlotResources: the mix ramps, the two gains, the filters, the dry copy)
// each with its own part of the delay memory that the delays and the chorus, flanger and comb borrow
// instead of owning lines of their own. The current unit runs on one lane; a new type starts on the
// other, so the outgoing unit keeps its filters, ramps and delay lines to the end of the crossfade and
// no two running units ever share a line. The slot follows the host tempo from the play head and passes
// it to every unit.
//
// The power ramp and the type fade step once per block, so their lengths are counted in blocks:
// floor (fs x 0.0003) for the power and floor (fs x 0.001) for the type fade, which takes two steps a
// block (13 and 22 blocks at 44.1 kHz). Within a block each moves sample by sample from where it stood at
// the end of the last block, so neither steps at a block boundary. A type change crossfades the outgoing
// unit's whole output into the new unit's, each with its own dry part, on an S-shaped course over the
// fade, so the dry path stays at its level whatever the mix. Only the fade after prepare starts from
// silence, before and after the unit (a crossfade takes over from where it stands). A type asked for
// while a crossfade runs waits for its end (only the last one asked for then starts), so at most two
// units ever run. The mix ramps per sample over floor (fs x 0.005) steps (220 at 44.1 kHz) in the unit's
// final mix, and the two unit gains over 10 ms, on an S-shaped course (FxRamp.h). The power ramp
// crossfades the slot's output with its unprocessed input, after which the block passes unprocessed,
// the unit is reset once and a crossfade still under way ends. A new type takes its lane's filters
// reset, forgets what its memory held, receives every control the slot has received, and is reset, so
// it sounds exactly as if each control had been set after the change. Off, the slot takes a new type at
// once, without a fade.
//
// Each slot also keeps the per-type control memory (QvFxLib_FxParamValStorage): every knob, button and
// mix value it receives is written into the record of the type "typ" last asked for, where the editor's
// effect panel finds it when the user returns to that type. The type table (FxTypeInfoTable) is shared
// by both slots and the panels.
//
// Threads: setParameter (and parameterChanged, which only looks the ID up) runs on whichever thread
// changed the parameter; it stores the raw value in an atomic, marks it pending and writes the per-type
// record, nothing else. The audio thread takes the pending values at the start of its next block and
// hands knob and button changes to the current unit there (buttons before knobs, so a knob whose
// meaning depends on a button is applied with the button's new state); while a new type waits, they wait
// for it. Everything else runs on the audio thread or in the host's prepare call; process allocates
// nothing and takes no lock.
class QvFxLib_FxSlotUnit : public QvFxLib_FxProcBase,
                           public QvFxLib_FxParamValStorage
{
public:
    // The slot's controls by local index, the order of parameterIds.
    enum Control { on = 0, type, mix, k1, k2, k3, k4, b1, b2, b3, b4, numControls };

    explicit QvFxLib_FxSlotUnit (int slotIndex);
    ~QvFxLib_FxSlotUnit() override;

    void initialise() override;
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept override;
    void reset() override;
    void parameterChanged (const juce::String& id, float value) override;
    void setParameter (int localIndex, float value) noexcept;

    // Called when the host transport starts: the running units (two while a type change crossfades)
    // forget what their delay memory held (the delays, chorus, flanger and comb; a reverb its tail).
    // Nothing happens while the slot is off.
    void clearDelayBuffers() noexcept;

    int getSlotIndex() const noexcept { return slotIndex; }
    const juce::StringArray& getParameterIds() const noexcept { return parameterIds; }

    // The type the last "typ" value selected (any thread); the editor shows its record and labels.
    int getCurrentType() const noexcept { return requestedType.load (std::memory_order_relaxed); }
    const FxTypeInfoTable& getTypeInfo() const noexcept { return *typeInfo; }

    // The unit of a type, for tests and benchmarks; null outside 0..17.
    qvFx_FxUnitBase* getUnit (int fxType) const noexcept;

    float getTempo() const noexcept { return tempo; }

    // Samples per channel of the first (0) or second (1) shared memory, once prepared.
    int getDelayMemorySamples (int which) const noexcept;

private:
    // What the slot lends one running unit.
    struct Lane
    {
        FxShapedRamp wetMix, dryMix;
        FxGain unitGainA, unitGainB;
        FxFilterPair toneFilterPair, shelfPair;
        FxFilterBank filterBank;
        juce::AudioBuffer<float> dryBuffer;
        std::array<float*, 2> memoryA {};   // the lane's part of the first delay memory, per channel
    };

    void buildParameterIds();
    void buildUnits();
    void bindSharedMemory();
    void bindToLane (qvFx_FxUnitBase& unit, int laneIndex) noexcept;
    void followTempo() noexcept;
    void applyPendingControls() noexcept;
    void sendControlsTo (qvFx_FxUnitBase& unit) noexcept;
    void forwardControl (int control) noexcept;
    void startTypeFade() noexcept;
    void takeWantedType (bool crossfade) noexcept;
    void endCrossfade() noexcept;
    void startPendingType (qvFx_FxUnitBase& unit) noexcept;
    void runUnit (qvFx_FxUnitBase& unit, Lane& on, juce::dsp::AudioBlock<float> block, int numSamples, int rampSteps) noexcept;
    void crossfadeFromOutgoing (const juce::dsp::AudioBlock<float>& block, int numSamples, int rampSteps) noexcept;

    static int typeFromValue (float value) noexcept;
    static bool isUnitControl (int control) noexcept { return control >= k1 && control < numControls; }
    static int unitControlOf (int control) noexcept { return control - k1; }

    juce::SharedResourcePointer<FxTypeInfoTable> typeInfo;
    const int slotIndex;
    juce::String idPrefix;
    juce::StringArray parameterIds;

    juce::dsp::ProcessSpec spec { 1000.0, 10, 2 };
    bool isPrepared = false;
    bool isOn = false;
    int currentType = 0;
    int wantedType = 0;      // audio thread: the type "typ" last asked for; it waits while a crossfade runs
    int outgoingType = -1;   // the unit fading out on the other lane while a crossfade runs, otherwise -1
    int lane = 0;            // the current unit's lane
    bool typeChangePending = true;
    bool resetWhenOff = true;

    std::array<std::unique_ptr<qvFx_FxUnitBase>, numFxTypes> units;

    // Written by setParameter on any thread, taken by the audio thread at block start.
    std::array<std::atomic<float>, numControls> controls {};
    std::atomic<juce::uint32> pendingControls { 0 };
    std::atomic<int> requestedType { 0 };
    juce::uint32 receivedControls = 0;   // audio thread: the controls that ever arrived
    juce::uint32 forwardedControls = 0;  // audio thread: unit controls the current unit has heard
    juce::uint32 heldControls = 0;       // audio thread: knobs and buttons waiting for the type asked for
    std::array<float, qvFx_FxUnitBase::numControls> forwardedValues {};

    std::array<Lane, 2> lanes;
    juce::SmoothedValue<float> typeFade, onOffRamp;
    float fadeBefore = 1.0f, fadeAfter = 1.0f;   // the fade after prepare at the end of the last block, per side
    float outgoingFadeBefore = 1.0f, outgoingFadeAfter = 1.0f;   // where it stood when the crossfade began
    BlockRampClock rampClock;

    juce::AudioBuffer<float> delayMemoryA, delayMemoryB;   // the first holds one line per lane
    juce::AudioBuffer<float> outgoingAudio;    // the block as the outgoing unit returns it
    juce::AudioBuffer<float> powerFadeInput;   // the slot's input while the power ramp crossfades to or from it

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvFxLib_FxSlotUnit)
};
