#pragma once

// The plug-in's processor as the in-process targets use it: one instance for the whole run, prepared
// as a host prepares it, that every input finds at the same starting state.
#include "FuzzSupport.h"
#include "processor/QvtarvexAudioProcessor.h"
#include "support/MessagePump.h"

namespace qvfuzz
{
class ProcessorRig
{
public:
    // settings: parameter IDs and normalised values that the starting state holds.
    explicit ProcessorRig (std::initializer_list<std::pair<const char*, float>> settings = {})
    {
        processor.prepareToPlay (sampleRate, blockSize);

        for (const auto& [id, value] : settings)
            processor.setParameterById (id, value);

        startState = processor.getStateAsXmlString();

        // The first restore of an instance ignores the input and output locks; every later one keeps
        // what they lock. Each input meets the later kind.
        processor.setStateFromXmlString (startState);
        qvtest::deliverPendingMessages();
        startState = processor.getStateAsXmlString();
    }

    // Hands one input over through load. A state that was taken is played for a block; for one input in
    // wholeCheckShare, which starts from the starting state, it is played, then saved and loaded back
    // the way the input came in (saveAndReload, true when the load was taken), which must give the same
    // state. A refused input never reaches the restore, which counts itself before it changes anything:
    // nothing is left to check.
    void run (const uint8_t* data, size_t size, const std::function<void()>& load, const std::function<bool()>& saveAndReload)
    {
        rememberInput (data, size);
        const bool whole = isWholeCheck (data, size);
        beginInput();

        if (whole)
            backToStart();

        const auto restoresBefore = processor.getRestoreCount();
        load();

        if (processor.getRestoreCount() == restoresBefore)
            return;

        processBlocks (processor, whole ? 2 : 1);

        if (! whole)
            return;

        const auto saved = processor.getStateAsXmlString();
        const auto restoresThen = processor.getRestoreCount();
        check (saveAndReload() && processor.getRestoreCount() != restoresThen, "the saved state was refused:\n" + saved);
        processBlocks (processor, 1);
        const auto savedAgain = processor.getStateAsXmlString();
        checkSame (savedAgain, saved, "the saved state loads back to another state");
    }

    // Each input is a load of its own, as a host's loads are apart in time: the undo grouping timer,
    // which this rig's message loop seldom lets run, would have begun a new undo step. Without, every
    // restore's changes went into one step that the undo history never drops, and the process grew
    // by some megabytes a second.
    void beginInput() { processor.beginNewTransaction(); }

    void backToStart()
    {
        // A restore keeps what the input and output locks lock, the locks themselves included: they are
        // switched off as a user switches them, then the starting state is loaded.
        processor.setParameterById ("in_lock", 0.0f);
        processor.setParameterById ("out_lock", 0.0f);
        processor.setStateFromXmlString (startState);
        qvtest::deliverPendingMessages();
        checkSame (processor.getStateAsXmlString(), startState, "the starting state does not come back");
    }

    QvtarvexAudioProcessor processor;
    juce::String startState;
};
} // namespace qvfuzz
