#pragma once

#include "FxIirFilter.h"
#include "FxRamp.h"
#include "shared_dsp/BlockRamp.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

// What a slot lends its running unit for one block. The slot owns all of it; the unit sets the gains'
// targets and the filters' coefficients it needs before it uses them.
struct FxSlotResources
{
    FxGain& unitGainA;                         // 10 ms ramp; most units scale their input with it
    FxGain& unitGainB;                         // 10 ms ramp; most units scale their output with it
    FxShapedRamp& wetMix;                      // the slot's mix, ramped
    FxShapedRamp& dryMix;                      // 1 - mix, ramped
    FxFilterPair& toneFilterPair;              // high-pass and low-pass over the whole block
    FxFilterPair& shelfPair;                   // low shelf and high shelf over the whole block
    FxFilterBank& filterBank;                  // four single-channel filters for feedback paths
    const juce::dsp::AudioBlock<float>& dryBlock;   // the slot's input, copied before any fade
    float mix;                                 // wetMix where it stands at the start of the block
};

// Slot memory that delay-based units borrow instead of owning lines of their own: the delays and the
// chorus, flanger and comb of a slot share it, each running unit in a part of its own (the slot's lanes).
struct FxSharedMemory
{
    float* const* lineA = nullptr;
    int samplesA = 0;
    float* const* lineB = nullptr;
    int samplesB = 0;
    int numChannels = 0;
};

// How much of each shared memory a unit borrows, in seconds of audio (0: none).
struct FxMemoryNeeds
{
    double secondsA = 0.0;
    double secondsB = 0.0;
};

// The interface of the eighteen effect units.
//
// A slot builds one unit of every type, prepares all of them, and per block runs only the current one.
// Every call reaches a unit on the audio thread (prepare in the host's prepare call): the slot carries
// the controls across threads and hands each change on at the start of its next block, so units keep
// plain members and need no atomics. The unit interprets the controls itself: knob values 0..1, a button
// is on when its value is above 0.
//
// process runs the block in place and leaves the final mix in it: most units end with mixDryWet (the
// dry copy crossfaded against the wet signal), the delays with addDryToWet (the dry copy at full level).
// Units that borrow the slot's delay memory say how much with getMemoryNeeds and receive it through
// useSharedMemory, again whenever the slot moves them to another part of it; clearDelayMemory forgets
// what they wrote there.
class qvFx_FxUnitBase
{
public:
    enum Control { param1 = 0, param2, param3, param4, button1, button2, button3, button4, numControls };

    // The controls' IDs by local index: "param1".."param4", "button1".."button4".
    static const std::array<juce::String, numControls> controlIds;

    virtual ~qvFx_FxUnitBase() = default;

    virtual void reset() noexcept = 0;
    virtual void prepare (const juce::dsp::ProcessSpec& spec) = 0;
    virtual void process (const juce::dsp::ProcessContextReplacing<float>& context, FxSlotResources& slot) noexcept = 0;
    virtual void setBpm (float bpm) noexcept { fxUnitTempo = bpm; }
    virtual void setParameter (int localIndex, float value) noexcept = 0;

    virtual FxMemoryNeeds getMemoryNeeds() const noexcept { return {}; }
    virtual void useSharedMemory (const FxSharedMemory&) noexcept {}
    virtual void clearDelayMemory() noexcept {}

    // Looks the ID up among controlIds; other IDs are ignored.
    void setParameter (const juce::String& id, float value) noexcept;

    float getTempo() const noexcept { return fxUnitTempo; }

    // The steps the unit's once-a-block ramps take in the coming block (BlockRamp.h); the slot sets it
    // before each process.
    void setBlockRampSteps (int steps) noexcept { blockRampSteps = steps; }

    // The wet block times wetMix plus the dry copy times dryMix; while a mix smoother ramps it steps once
    // per sample, the same step for every channel.
    static void mixDryWet (const juce::dsp::AudioBlock<float>& block, FxShapedRamp& wetMix,
                           FxShapedRamp& dryMix, const juce::dsp::AudioBlock<float>& dryBlock) noexcept;

    // The wet block times gain plus the dry copy at full level: the delays' mix, which never attenuates
    // the dry signal.
    static void addDryToWet (const juce::dsp::AudioBlock<float>& block, FxShapedRamp& gain,
                             const juce::dsp::AudioBlock<float>& dryBlock) noexcept;

    // The tone a cutoff knob (0..1) gives the slot's tone pair: in high-pass mode the knob moves the
    // high-pass over its range while the low-pass stays put, otherwise the other way round.
    struct ToneRanges
    {
        float fixedHighPass, highPassLow, highPassHigh;
        float fixedLowPass, lowPassLow, lowPassHigh;
    };

    static void setTonePair (FxFilterPair& pair, double rate, float control, bool highPassMode, const ToneRanges& ranges) noexcept;

    // A knob whose change would otherwise be heard as a step (the corner or gain of the slot's tone and
    // shelf pairs, an envelope follower's times): it moves towards the knob in steps of a block over
    // floor (0.0004 fs) blocks, as the saturation units' tone knobs do (FxToneControl), and its user
    // glides between the steps, so a turned or automated knob never clicks.
    class KnobGlide
    {
    public:
        explicit KnobGlide (float start)
        {
            ramp.reset (stepsFor (44100.0, 0.0004));
            ramp.setCurrentAndTargetValue (start);
        }

        // Starts at the knob.
        void prepare (double rate) noexcept
        {
            const auto knob = ramp.getTargetValue();
            ramp.reset (stepsFor (rate, 0.0004));
            ramp.setCurrentAndTargetValue (knob);
        }

        void set (float knob) noexcept { ramp.setTargetValue (knob); }
        float next (int steps) noexcept { return nextBlockValue (ramp, steps); }

    private:
        juce::SmoothedValue<float> ramp;
    };

    // States within 1e-8 of zero become exactly 0.
    static void flushToZero (std::array<float, 2>& states) noexcept
    {
        for (auto& s : states)
            if (std::abs (s) <= 1.0e-8f)
                s = 0.0f;
    }

    // The framework's fast tanh, inline so that feedback loops call no function through a pointer.
    static float saturate (float x) noexcept
    {
        const auto x2 = x * x;
        return x * (135135.0f + x2 * (17325.0f + x2 * (378.0f + x2)))
                 / (135135.0f + x2 * (62370.0f + x2 * (3150.0f + x2 * 28.0f)));
    }

protected:
    // The sample rate of a spec, 44.1 kHz where it is 0.
    static double rateOf (const juce::dsp::ProcessSpec& spec) noexcept { return spec.sampleRate > 0.0 ? spec.sampleRate : 44100.0; }

    // floor (rate x seconds): ramp lengths, in blocks or samples as the unit steps them.
    static int stepsFor (double rate, double seconds) noexcept { return (int) std::floor (rate * seconds); }

    // The next value of a ramp that steps once per block, moved on by the block's steps.
    template <typename Smoothed>
    auto nextRampValue (Smoothed& ramp) const noexcept { return nextBlockValue (ramp, blockRampSteps); }

    // The same ramp heard per sample: its span across the block (BlockRamp.h).
    template <typename Smoothed>
    BlockRampSpan nextRampSpan (Smoothed& ramp) const noexcept { return nextBlockSpan (ramp, blockRampSteps); }

    float fxUnitTempo = 120.0f;
    int blockRampSteps = 1;
};
