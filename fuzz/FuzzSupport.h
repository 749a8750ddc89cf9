#pragma once

// What the fuzz targets share. Each target runs one input at a time on libFuzzer's thread: it hands the
// input to the plug-in the way a host or a user does, lets the plug-in process a few blocks, saves
// what was loaded and loads that again. A failed check ends the run with a message, and libFuzzer
// keeps the input as a crash, as it does for a sanitizer's report.
#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace qvfuzz
{
// Once, before anything else: a scratch folder of this process (under /dev/shm where there is one) that
// $XDG_CONFIG_HOME points to, so that the plug-in's settings file is never the user's own. It goes
// when the process ends normally.
void prepareScratch();
const juce::File& scratchFolder();

// JUCE's message manager with the fuzzing thread as the message thread, for targets that call the
// plug-in's code directly (the format wrappers bring their own).
void initialiseJuceOnThisThread();

// Ends the run with the message. Where $QV_FUZZ_HISTORY names a folder, the last inputs remembered are
// written there first (history-000 the oldest, the failing one last), for a fault that only the inputs
// before the failing one lead to: running the target on those files in order gives it again.
[[noreturn]] void fail (const juce::String& message);

// Remembers an input among the last inputsRemembered, for fail().
constexpr size_t inputsRemembered = 64;
void rememberInput (const uint8_t* data, size_t size);

inline void check (bool ok, const juce::String& what)
{
    if (! ok)
        fail (what);
}

// The fixed stereo noise every target processes, in blocks of blockSize at sampleRate.
constexpr double sampleRate = 44100.0;
constexpr int blockSize = 64;
const juce::AudioBuffer<float>& noiseBlock();

// Processes numBlocks blocks of noise through the processor as a host does; fails on any output sample
// that is not finite.
void processBlocks (juce::AudioProcessor& processor, int numBlocks);

// Fails unless every sample of the buffer's first numSamples is finite.
void checkFinite (const float* const* channels, int numChannels, int numSamples, const char* where);

// The input as the text a reader gets: the bytes as UTF-8 (a clipboard's or a file's text).
juce::String textOf (const uint8_t* data, size_t size);

// Writes the input to a file of the scratch folder (replacing it); fails when the write fails.
juce::File writeScratchFile (const juce::String& name, const uint8_t* data, size_t size);

// Seeds and dictionaries. scripts/fuzz.sh --seeds runs each target with $QV_FUZZ_SEEDS naming the folder
// of its seed corpus and $QV_FUZZ_DICT its dictionary file; the target then writes both, its seeds made
// by the plug-in's own writers, and ends instead of fuzzing. The state targets other than the text
// target take the text target's seeds ($QV_FUZZ_STATE_SEEDS) and write them in their own form.
bool writingSeeds();
void writeSeed (const juce::String& name, const void* data, size_t size);
void writeSeed (const juce::String& name, const juce::String& text);
void writeDictionary (const juce::StringArray& words);
std::vector<std::pair<juce::String, juce::MemoryBlock>> stateSeedTexts();

// A state text in the plug-in's chunk form ("VC2!", the byte count, the text, a zero byte), for the
// format targets to load and save in their own form.
juce::MemoryBlock chunkOf (const juce::MemoryBlock& text);

// Words for dictionaries: the XML the readers meet, and the tag and attribute names of a plug-in
// state (every parameter's ID among them).
juce::StringArray xmlWords();
juce::StringArray stateWords();

// A host's buffers for one block: stereo noise in, stereo out.
struct HostBuffers
{
    HostBuffers();

    // Noise into the inputs, zeros into the outputs.
    void refill();

    float* inputs[2];
    float* outputs[2];

private:
    std::vector<float> storage;
};

// Every input is handed to its reader, and a state that was taken is played for a block. One input in
// wholeCheckShare, chosen by its bytes (so that what it finds comes back from the input alone), starts
// from the starting state and gets the whole check: played, saved, loaded back from what was saved and
// saved again, which must give the same state. Saving and loading a whole state again costs
// milliseconds in this build; checking every input would take the runs many times longer. The other
// inputs meet whatever the input before left, which a restore replaces but for what the input or
// output lock keeps and what a state without envelope trees or tables leaves in place.
constexpr juce::uint32 wholeCheckShare = 32;
bool isWholeCheck (const uint8_t* data, size_t size);

// Fails with what, where two states (or texts) first part: the text around that place in each.
void checkSame (const std::vector<char>& now, const std::vector<char>& expected, const juce::String& what);
void checkSame (const juce::String& now, const juce::String& expected, const juce::String& what);

// The plug-in built in one format, spoken to only through that format's interface, as a host does.
class FormatHost
{
public:
    virtual ~FormatHost() = default;

    // Hands bytes over as the host's state of a project.
    virtual void load (const void* data, size_t size) = 0;
    virtual std::vector<char> save() = 0;

    // Processes blocks of noise; fails on output that is not finite.
    virtual void process (int numBlocks) = 0;

    // Once the plug-in is prepared: the state every input will meet.
    void takeStartState();

    // Writes the text target's seeds in this format's form, as the plug-in saves them.
    void writeStateSeeds (const juce::String& extension);

    // Hands the input over and processes; the whole check for one input in wholeCheckShare.
    void run (const uint8_t* data, size_t size);

    // Loads the starting state, and fails unless it is in place then (but for a locked section).
    void backToStart();

private:
    std::vector<char> startState;
};
} // namespace qvfuzz
