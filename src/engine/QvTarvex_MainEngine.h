#pragma once

#include "shared_dsp/BlockRamp.h"
#include "DryPathAligner.h"
#include "QvLimiter.h"
#include "QvModEngine.h"
#include "QvProcBase.h"
#include "QvTarvex_Amp.h"
#include "QvTarvex_Eq.h"
#include "shared_dsp/SampleDelayLine.h"
#include "TransportFollower.h"
#include "../effects/QvFxLib_FxSlotUnit.h"
#include "../filters/QvTarvex_FilterMode_Base.h"

// The DSP core. The processor owns exactly one engine, forwards every parameter change to it, prepares
// it and hands it every block of at most the prepared size, two channels, in place.
//
// One block runs: play head and transport (a tempo change goes to the filter modes and modulators; the
// transport starting restarts the step modulators and clears the effect slots' delay memory), a copy of
// the raw input for bypass, the modulator bank's render into modSourceBuffer, input gain, the input
// capture, a dry copy delayed by the selected filter mode's latency (its oversampling part through the
// oversamplers' own phase, DryPathAligner.h), the selected filter mode, the
// dry/wet mix, the equaliser, amp/pan, the two effect slots in the order "fx_rout" sets, output gain,
// the look-ahead limiter, the bypass crossfade, the fade-in after a state load and the output capture.
//
// A filter-mode change crossfades: the new mode is reset and runs beside the old one for modeFadeSeconds,
// counted in samples whatever the block size, while the section's output (each mode's wet part and the
// dry part of the dry/wet mix) crosses from the old mode to the new one on an S-shaped course. Modes that
// oversample more often are later (DryPathAligner.h); over the same course the output moves from the old
// mode's latency to the new one's, the earlier mode's section reaching the later one's through the
// dry path's aligner passes, so the two modes are heard lined up (no comb between them) and the dry
// part keeps its level (crossfadeModes has the sums). A mode asked for meanwhile waits for
// the crossfade to end; the same mode sent again resets it only when no crossfade runs. Nothing of this
// runs while no crossfade does.
//
// The reported latency is the selected mode's latency plus the limiter's look-ahead while it is on;
// the bypass copy is delayed by that same figure, so bypassing never shifts the audio in time. While
// the limiter is off its delay line still follows the signal, so that switching it on or off crosses
// the delayed and undelayed signals over 5 ms instead of jumping by the look-ahead.
//
// The engine's own ramps (bypass, dry/wet, state-load fade) advance once per block, so their lengths
// are counted in blocks (a block beyond 512 samples takes several steps, BlockRamp.h); within a block
// each moves sample by sample from where the last block left it, so none steps at a block boundary. The
// input and output gains ramp per sample.
//
// Parameters: every receiver (the five modes, the equaliser, amp/pan, the engine's own main controls,
// the two effect slots, the modulator bank) keeps its IDs in a fixed local order. At construction the
// engine builds one table from the parameter's index (its row in QvParamTable, the host's index) to
// receiver and local index, so setParameter routes with two array reads and no string work.
// parameterChanged, the lookup by ID through a map also built once, serves callers that hold only an ID.
//
// Threads: setParameter runs on whichever thread changed the parameter (the audio thread for host
// automation, the message thread otherwise). Its receiver only stores atomics; the audio thread reads
// each value once at the start of its next block and turns it into a smoother target there. Request flags are atomics that the audio thread clears. No
// lock is taken on the audio or parameter path, and process allocates nothing.
class QvTarvex_MainEngine : public QvProcBase
{
public:
    static constexpr int numFilterModes = 5;
    static constexpr int numModTargetChannels = 10;

    // Who receives a parameter; the first list holding the ID wins, the modulator bank takes the rest.
    enum class Receiver { svf, reso, xover, dual, vowel, eq, amp, main, fxRouting, fx1, fx2, modulators };

    QvTarvex_MainEngine();
    ~QvTarvex_MainEngine() override;

    void initialise() override;
    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() override;

    // Processes the block in place and writes the input (channels 0-1) and output (2-3) into capture.
    void process (const juce::dsp::ProcessContextReplacing<float>& context, juce::AudioBuffer<float>& capture) noexcept override;
    // paramIndex: the parameter's row in QvParamTable; value in its raw range. Any thread; only stores.
    void setParameter (int paramIndex, float value) noexcept;
    void parameterChanged (const juce::String& id, float value) override;

    // The parameter's row in QvParamTable, or -1.
    int findParameterIndex (const juce::String& id) const;
    Receiver findReceiver (const juce::String& id) const;
    const juce::StringArray& getParameterIds (Receiver receiver) const noexcept;

    void setModDepExp (bool on);
    void startStateLoadFade();

    void setMpEnvTableString (int slot, const juce::String& text);
    juce::String getMpEnvTableString (int slot) const;
    QvFxLib_FxSlotUnit* getFxSlot (int index) const noexcept;
    QvMod_MPEnv* getMpEnvUnit (int slot) const noexcept;
    juce::Value getModSlotDisplayValue (int slot);
    juce::Value getModUnitValue (int slot, int unit);

    // Set once by the processor right after construction, for hosts that report playing too early.
    bool holdTransportStart = false;

private:
    struct Route
    {
        Receiver receiver = Receiver::modulators;
        int localIndex = -1;
    };

    void buildParameterRoutes();
    void setMainParameter (int localIndex, float value) noexcept;
    void updateLatency (int total) noexcept;
    void runLimiter (const juce::dsp::ProcessContextReplacing<float>& chain, bool on, int numSamples) noexcept;
    int selectedModeForBlock() const noexcept;
    void takeSelectedMode() noexcept;
    void crossfadeModes (const juce::dsp::AudioBlock<float>& block, const juce::dsp::AudioBlock<float>& dry,
                         const BlockRampSpan& wet, bool mixesDry, int numSamples) noexcept;
    TransportFollower::Block handlePlayHead (int numSamples) noexcept;

    bool prepared = false;
    std::atomic<bool> stateLoadRequest { false };
    std::atomic<int> selectedMode { 0 };
    std::atomic<bool> modeChanged { true };
    int activeMode = 0;
    int fadingMode = -1;                     // the mode fading out while a mode change crossfades, or -1
    int modeFadeDone = 0, modeFadeLength = 1;   // samples
    int fadeLowPasses = 0, fadeHighPasses = 0;  // the aligner passes of the two modes' wet paths
    bool oldModeIsLater = false;             // the old mode oversamples more often than the new one
    juce::AudioBuffer<float> oldModeBlock;   // the old mode's output while a mode change crossfades
    juce::AudioBuffer<float> earlierDryBlock;     // meanwhile, the dry part lined up with the earlier mode
    juce::AudioBuffer<float> latencyShiftBlock;   // and the earlier mode's section lined up with the later one
    DryPathAligner shiftAligner;
    std::array<std::unique_ptr<QvTarvex_FilterMode_Base>, numFilterModes> filterModes;
    std::unique_ptr<QvModEngine> modEngine;
    std::array<std::unique_ptr<QvFxLib_FxSlotUnit>, 2> fxSlots;
    std::atomic<int> fxRouting { 0 };
    TransportFollower transport;
    std::unique_ptr<QvTarvex_Eq> eq;
    std::atomic<bool> eqOn { false };
    std::atomic<bool> eqResetRequest { false };
    std::unique_ptr<QvTarvex_Amp> amp;
    std::atomic<float> inputGainDb { 0.0f };
    std::atomic<float> outputGainDb { 0.0f };
    juce::dsp::Gain<float> inputGain, outputGain;
    juce::AudioBuffer<float> modSourceBuffer;
    juce::AudioBuffer<float> modTargetBuffer;
    std::atomic<bool> limiterOn { false };
    std::atomic<bool> limiterResetRequest { false };
    QvLimiter limiter;
    juce::AudioBuffer<float> limiterInput;   // the undelayed signal while the limiter crossfades; before
                                             // the limiter, the bypass delay's old tap while it changes
    float limiterBlend = 1.0f;               // 0 undelayed .. 1 limited, moving per sample after a switch
    float limiterBlendStep = 1.0f / 220.0f;
    juce::Value fallbackValue;

    const juce::StringArray mainIds { "filt_mode", "filt_dw", "eq_on", "in_lev", "out_lev", "out_lim", "out_byp" };
    std::vector<Route> routes;                               // by parameter index
    std::unordered_map<juce::String, int> indexById;

    juce::SmoothedValue<float> bypassSmoother;
    std::atomic<float> bypassTarget { 0.0f };
    juce::AudioBuffer<float> bypassDryBuffer;
    SampleDelayLine bypassDelay;
    juce::AudioBuffer<float> dryBlock;
    juce::SmoothedValue<float> dryWetSmoother;
    std::atomic<float> dryWetTarget { 1.0f };
    SampleDelayLine dryDelay;
    DryPathAligner dryAligner;
    juce::SmoothedValue<float> stateLoadFade;
    BlockRampClock rampClock;
    juce::AudioPlayHead* sharedPlayHead = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_MainEngine)
};
