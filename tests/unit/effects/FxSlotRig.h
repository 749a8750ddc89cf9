/*
 * Test harnesses that run effect code as the engine does. FxSlotRig feeds a slot every parameter's
 * default from QvParamTable and gives it a play head before prepare, so a test can then set
 * controls by suffix and process buffers in fixed-size blocks. FxUnitRig hosts a single unit
 * without a slot. It sizes guarded memory from the unit's own needs and builds the gains, mix
 * ramps and filters a slot would lend. It prepares the unit and, on each block, copies the dry
 * input before processing. The buffer helpers make repeatable stereo inputs.
 */
#pragma once

// Drives one effect slot the way the main engine does: the parameter defaults announced, a play head
// with a tempo, prepared, then blocks processed in place.
#include "effects/QvFxLib_FxSlotUnit.h"
#include "processor/QvParamTable.h"

#include <gtest/gtest.h>

#include <functional>

namespace qvtest
{
class TestPlayHead : public juce::AudioPlayHead
{
public:
    // Reports only tempo and play state, read from the public fields, so a test can change bpm or
    // playing between blocks and the next query returns the new values.
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setIsPlaying (playing);
        return info;
    }

    double bpm = 120.0;
    bool playing = false;
};

class FxSlotRig
{
public:
    explicit FxSlotRig (double sampleRate, int maxBlockSize = 512, int slotIndex = 0)
        : slot (slotIndex), rate (sampleRate), maxBlock (maxBlockSize)
    {
        // indexOf maps each slot id to its position in paramIds, and that position is the index
        // getDefault takes.
        const QvParamTable table;

        for (auto& id : slot.getParameterIds())
            slot.parameterChanged (id, table.getDefault (table.paramIds.indexOf (id)));

        // head is a member of the rig, so the pointer stays valid as long as the rig exists.
        slot.setPlayHead (&head);
        // Stereo with maxBlock as the largest block, so calls to run are expected to use a
        // blockSize no larger than maxBlock.
        slot.prepare ({ rate, (juce::uint32) maxBlock, 2 });
    }

    // A control by its suffix ("on", "typ", "mix", "k1".."b4") and raw value.
    void set (const juce::String& suffix, float raw)
    {
        // Slot index 0 takes the fx1_ prefix and any other index takes fx2_; e.g. set ("k2", 0.7f)
        // on slot 0 sends "fx1_k2" with raw value 0.7.
        slot.parameterChanged ((slot.getSlotIndex() == 0 ? "fx1_" : "fx2_") + suffix, raw);
    }

    // Processes the audio in place in blocks of blockSize (the last one shorter).
    void run (juce::AudioBuffer<float>& audio, int blockSize)
    {
        // For example, 1000 samples in blocks of 512 give one block of 512 at 0 and one of 488 at
        // 512.
        for (int start = 0; start < audio.getNumSamples(); start += blockSize)
        {
            const auto n = juce::jmin (blockSize, audio.getNumSamples() - start);
            // The block views channels 0 and 1 of audio from start for n samples, so the slot
            // writes its output straight into the caller's buffer.
            juce::dsp::AudioBlock<float> block (audio.getArrayOfWritePointers(), 2, (size_t) start, (size_t) n);
            slot.process (juce::dsp::ProcessContextReplacing<float> (block));
        }
    }

    juce::AudioBuffer<float> render (const juce::AudioBuffer<float>& input, int blockSize)
    {
        // The caller's input stays untouched; only this copy is processed and returned.
        juce::AudioBuffer<float> audio (input);
        run (audio, blockSize);
        return audio;
    }

    void runSilence (int samples, int blockSize)
    {
        juce::AudioBuffer<float> silence (2, samples);
        // A new AudioBuffer is not guaranteed to start at zero, so it is cleared before use.
        silence.clear();
        run (silence, blockSize);
    }

    QvFxLib_FxSlotUnit slot;
    TestPlayHead head;
    const double rate;
    const int maxBlock;
};

// Samples are uniform in [-amplitude, amplitude): nextFloat 0.75 with amplitude 0.5 gives 0.25.
// Channel 1 continues the same generator after channel 0, so the two channels differ while the
// same seed always gives the same buffer.
inline juce::AudioBuffer<float> noiseBuffer (int samples, int seed = 3, float amplitude = 0.5f)
{
    juce::AudioBuffer<float> b (2, samples);
    juce::Random random (seed);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < samples; ++i)
            b.setSample (ch, i, amplitude * (2.0f * random.nextFloat() - 1.0f));

    return b;
}

inline juce::AudioBuffer<float> constantBuffer (int samples, float value)
{
    juce::AudioBuffer<float> b (2, samples);

    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (b.getWritePointer (ch), value, samples);

    return b;
}

// Drives one unit alone with the resources a slot lends it (mix fully wet unless set), its borrowed memory
// inside guard zones of NaN: a read outside the memory shows in the output.
class FxUnitRig
{
public:
    // Number of NaN samples placed on each side of each memory line.
    static constexpr int guard = 4096;

    FxUnitRig (std::unique_ptr<qvFx_FxUnitBase> unitToDrive, double sampleRate, int maxBlockSize = 512)
        : unit (std::move (unitToDrive)), rate (sampleRate), maxBlock (maxBlockSize), dryBuffer (2, maxBlockSize)
    {
        const auto needs = unit->getMemoryNeeds();
        // Rounds down and adds one: secondsA 3.0 at 44100 gives 132301 samples. A need of zero or
        // less gives no line.
        const auto samplesA = needs.secondsA > 0.0 ? (int) (rate * needs.secondsA) + 1 : 0;
        const auto samplesB = needs.secondsB > 0.0 ? (int) (rate * needs.secondsB) + 1 : 0;

        for (auto* m : { &memoryA, &memoryB })
        {
            const auto samples = m == &memoryA ? samplesA : samplesB;
            // Even an empty line gets both guards, so the views set below always point into
            // allocated memory.
            m->setSize (2, samples + 2 * guard);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < m->getNumSamples(); ++i)
                    m->setSample (ch, i, i < guard || i >= guard + samples ? std::numeric_limits<float>::quiet_NaN() : 0.0f);
        }

        viewA = { memoryA.getWritePointer (0) + guard, memoryA.getWritePointer (1) + guard };
        viewB = { memoryB.getWritePointer (0) + guard, memoryB.getWritePointer (1) + guard };

        FxSharedMemory memory;
        memory.numChannels = 2;

        // A line with no samples is not handed over, and its fields keep FxSharedMemory's own
        // initial values.
        if (samplesA > 0)
        {
            memory.lineA = viewA.data();
            memory.samplesA = samplesA;
        }

        if (samplesB > 0)
        {
            memory.lineB = viewB.data();
            memory.samplesB = samplesB;
        }

        // The unit receives its memory before its prepare call at the end of the constructor.
        unit->useSharedMemory (memory);

        // Each gain is prepared, given a 10 ms ramp and reset, so it starts without a pending
        // ramp.
        for (auto* gain : { &gainA, &gainB })
        {
            gain->prepare ({ rate, (juce::uint32) maxBlock, 2 });
            gain->setRampDurationSeconds (0.01);
            gain->reset();
        }

        // Ramps take floor (rate x 0.005) steps, e.g. 220 at 44100. Current and target are then
        // set together, so the mix starts fully wet with no fade.
        for (auto* ramp : { &wetMix, &dryMix })
            ramp->reset ((int) std::floor (rate * 0.005));

        wetMix.setCurrentAndTargetValue (1.0f);
        dryMix.setCurrentAndTargetValue (0.0f);

        toneFilterPair[0].setFirstOrderHighPass (rate, 60.0f);
        toneFilterPair[1].setFirstOrderLowPass (rate, 16000.0f);
        shelfPair[0].setLowShelf (rate, 800.0f, 0.71f, 1.0f);
        shelfPair[1].setHighShelf (rate, 660.0f, 0.71f, 1.0f);

        // The first two bank filters are 30 Hz high-passes and the last two are 16 kHz low-passes.
        for (size_t i = 0; i < 4; ++i)
        {
            if (i < 2)
                filterBank[i].setFirstOrderHighPass (rate, 30.0f);
            else
                filterBank[i].setFirstOrderLowPass (rate, 16000.0f);
        }

        unit->prepare ({ rate, (juce::uint32) maxBlock, 2 });
    }

    void run (juce::AudioBuffer<float>& audio, int blockSize)
    {
        for (int start = 0; start < audio.getNumSamples(); start += blockSize)
        {
            const auto n = juce::jmin (blockSize, audio.getNumSamples() - start);
            juce::dsp::AudioBlock<float> block (audio.getArrayOfWritePointers(), 2, (size_t) start, (size_t) n);

            // The dry copy must be taken before process replaces the block. dryBuffer holds
            // maxBlock samples, so n must not exceed maxBlock.
            for (int ch = 0; ch < 2; ++ch)
                dryBuffer.copyFrom (ch, 0, block.getChannelPointer ((size_t) ch), n);

            const auto dry = juce::dsp::AudioBlock<float> (dryBuffer).getSubBlock (0, (size_t) n);
            // Read once per block. The rig never changes wetMix's target, so this stays 1 unless a
            // caller changes it.
            const auto mix = wetMix.getCurrentValue();
            // Rebuilt every block, but it refers to the rig's own gains, ramps and filters, so
            // their state carries from block to block.
            FxSlotResources resources { gainA, gainB, wetMix, dryMix, toneFilterPair, shelfPair, filterBank, dry, mix };
            unit->process (juce::dsp::ProcessContextReplacing<float> (block), resources);
        }
    }

    std::unique_ptr<qvFx_FxUnitBase> unit;
    const double rate;
    const int maxBlock;
    juce::AudioBuffer<float> memoryA, memoryB, dryBuffer;
    // Channel pointers into memoryA and memoryB just past the leading guard. The unit keeps using
    // them, so those buffers must not be resized after construction.
    std::array<float*, 2> viewA {}, viewB {};
    FxGain gainA, gainB;
    FxShapedRamp wetMix, dryMix;
    FxFilterPair toneFilterPair, shelfPair;
    FxFilterBank filterBank;
};

// Every effect type has its unit.
constexpr int builtFxTypes[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17 };
} // namespace qvtest
