/*
 * Support shared by the fuzz targets, kept in two process-wide statics: a scratch folder set up
 * once per process, and a ring of the latest inputs that fail() writes out before it aborts.
 * prepareScratch must run before scratchFolder or writeScratchFile is used. takeStartState must
 * run before FormatHost::run or backToStart. The seed and dictionary writers read their folders
 * and files from environment variables, and fail when a write does not succeed.
 */
#include "FuzzSupport.h"
#include "processor/QvParamTable.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace qvfuzz
{
namespace
{
// An empty File until prepareScratch sets it, and both prepareScratch and removeScratch test for
// that.
juce::File& scratch()
{
    static juce::File folder;
    return folder;
}

// Registered with atexit, so it runs on a normal exit only. After fail(), std::abort skips it and
// the scratch folder stays behind.
void removeScratch()
{
    if (scratch() != juce::File())
        scratch().deleteRecursively();
}

// A ring of inputsRemembered slots. count counts every input ever remembered and never wraps back,
// and an input's slot is count % inputsRemembered.
struct History
{
    std::vector<juce::MemoryBlock> inputs = std::vector<juce::MemoryBlock> (inputsRemembered);
    size_t count = 0;
};

History& history()
{
    static History h;
    return h;
}

void writeHistory()
{
    // An unset or empty variable writes nothing.
    const auto* folderName = std::getenv ("QV_FUZZ_HISTORY");

    if (folderName == nullptr || *folderName == 0)
        return;

    const juce::File folder (juce::String::fromUTF8 (folderName));
    folder.createDirectory();
    auto& h = history();
    // With 70 inputs remembered, first is 6: inputs 6 to 69 sit in slots 6 to 63 and then 0 to 5,
    // and are written as history-000 to history-063, oldest first. With 3 inputs, first is 0 and
    // the files are history-000 to history-002.
    const auto first = h.count > inputsRemembered ? h.count - inputsRemembered : 0;

    for (auto i = first; i < h.count; ++i)
        folder.getChildFile ("history-" + juce::String ((int) (i - first)).paddedLeft ('0', 3))
            .replaceWithData (h.inputs[i % inputsRemembered].getData(), h.inputs[i % inputsRemembered].getSize());

    std::fprintf (stderr, "==qv-fuzz== the last %d inputs, this one last, are in %s/history-*\n", (int) (h.count - first), folderName);
}
} // namespace

void rememberInput (const uint8_t* data, size_t size)
{
    auto& h = history();
    // The slot is taken before count is incremented, so the 65th input overwrites slot 0, the
    // oldest.
    h.inputs[h.count++ % inputsRemembered].replaceAll (data, size);
}

void prepareScratch()
{
    // Later calls return here, so the folder and the environment variable are set once per
    // process.
    if (scratch() != juce::File())
        return;

    const juce::File shm ("/dev/shm");
    const auto base = shm.isDirectory() && shm.hasWriteAccess() ? shm : juce::File::getSpecialLocation (juce::File::tempDirectory);
    // The process ID keeps parallel fuzzing processes apart. Deleting first clears anything an
    // earlier process with the same ID left.
    scratch() = base.getChildFile ("qv-fuzz-" + juce::String ((int) getpid()));
    scratch().deleteRecursively();
    scratch().createDirectory();
    // The final 1 makes setenv replace any value already set.
    setenv ("XDG_CONFIG_HOME", scratch().getChildFile ("config").getFullPathName().toRawUTF8(), 1);
    std::atexit (removeScratch);
}

const juce::File& scratchFolder()
{
    return scratch();
}

void initialiseJuceOnThisThread()
{
    // Never shut down: the objects the targets keep for the whole run end with the process.
    static auto* juce = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juce);
    // This runs on every call, not only the first, so whichever thread calls last is the message
    // thread.
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
}

void fail (const juce::String& message)
{
    std::fprintf (stderr, "\n==qv-fuzz== check failed: %s\n", message.toRawUTF8());
    writeHistory();
    // The message and history are flushed out before abort ends the process, and libFuzzer then
    // keeps the input as a crash.
    std::fflush (stderr);
    std::abort();
}

const juce::AudioBuffer<float>& noiseBlock()
{
    // Built once, on first use. Seed 1 makes it the same in every run, with samples in [-0.8,
    // 0.8).
    static const auto block = []
    {
        juce::AudioBuffer<float> b (2, blockSize);
        juce::Random r (1);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                b.setSample (ch, i, r.nextFloat() * 1.6f - 0.8f);

        return b;
    }();

    return block;
}

void checkFinite (const float* const* channels, int numChannels, int numSamples, const char* where)
{
    // Stops at the first sample that is not finite, since fail never returns.
    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < numSamples; ++i)
            if (! std::isfinite (channels[ch][i]))
                fail (juce::String (where) + ": output sample " + juce::String (i) + " of channel " + juce::String (ch)
                      + " is not finite");
}

void processBlocks (juce::AudioProcessor& processor, int numBlocks)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    for (int b = 0; b < numBlocks; ++b)
    {
        // Fresh noise goes in before each block because processBlock replaces the buffer's
        // contents. The MIDI buffer stays empty.
        buffer.makeCopyOf (noiseBlock(), true);
        processor.processBlock (buffer, midi);
        checkFinite (buffer.getArrayOfReadPointers(), 2, blockSize, "processBlock");
    }
}

juce::String textOf (const uint8_t* data, size_t size)
{
    return juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) size);
}

juce::File writeScratchFile (const juce::String& name, const uint8_t* data, size_t size)
{
    const auto file = scratchFolder().getChildFile (name);
    // The name may include a subfolder, such as "presets/…", hence creating the parent.
    file.getParentDirectory().createDirectory();

    {
        // An existing file opens with its write position at its end, so the seek and truncate make
        // this a replacement. The inner scope closes the stream before the file is returned.
        juce::FileOutputStream out (file);
        check (out.openedOk() && out.setPosition (0) && out.truncate().wasOk(), "scratch file " + file.getFullPathName());
        // An empty input skips the write and leaves an empty file.
        check (size == 0 || out.write (data, size), "writing " + file.getFullPathName());
    }

    return file;
}
bool writingSeeds()
{
    // Any non-empty value switches a target to writing seeds.
    return juce::SystemStats::getEnvironmentVariable ("QV_FUZZ_SEEDS", {}).isNotEmpty();
}

void writeSeed (const juce::String& name, const void* data, size_t size)
{
    const juce::File folder (juce::SystemStats::getEnvironmentVariable ("QV_FUZZ_SEEDS", {}));
    check (folder.createDirectory().wasOk() && folder.getChildFile (name).replaceWithData (data, size),
           "writing the seed " + name + " into " + folder.getFullPathName());
}

void writeSeed (const juce::String& name, const juce::String& text)
{
    writeSeed (name, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

void writeDictionary (const juce::StringArray& words)
{
    const juce::File file (juce::SystemStats::getEnvironmentVariable ("QV_FUZZ_DICT", {}));
    juce::StringArray lines;

    for (const auto& word : words)
    {
        juce::String line ("\"");

        // Walks the raw UTF-8 bytes, so a non-ASCII character becomes one escape per byte: é
        // becomes \xc3\xa9, a newline \x0a, and a quote \".
        for (auto* c = word.toRawUTF8(); *c != 0; ++c)
        {
            const auto byte = (juce::uint8) *c;

            if (byte == '\\' || byte == '"')
                line << "\\" << juce::String::charToString ((juce::juce_wchar) byte);
            else if (byte < 0x20 || byte >= 0x7f)
                line << "\\x" << juce::String::toHexString ((int) byte).paddedLeft ('0', 2);
            else
                line << juce::String::charToString ((juce::juce_wchar) byte);
        }

        // Words that escape to the same line are written once.
        lines.addIfNotAlreadyThere (line + "\"");
    }

    // Fails when QV_FUZZ_DICT is unset, since the file is then the empty File.
    check (file != juce::File() && file.replaceWithText (lines.joinIntoString ("\n") + "\n"), "writing the dictionary");
}

std::vector<std::pair<juce::String, juce::MemoryBlock>> stateSeedTexts()
{
    const juce::File folder (juce::SystemStats::getEnvironmentVariable ("QV_FUZZ_STATE_SEEDS", {}));
    std::vector<std::pair<juce::String, juce::MemoryBlock>> texts;

    // Only *.xml files directly in the folder are read, each named without its extension.
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*.xml"))
    {
        juce::MemoryBlock text;
        check (file.loadFileAsData (text), "reading " + file.getFullPathName());
        texts.emplace_back (file.getFileNameWithoutExtension(), text);
    }

    check (! texts.empty(), "no state seeds in " + folder.getFullPathName());
    return texts;
}

juce::MemoryBlock chunkOf (const juce::MemoryBlock& text)
{
    juce::MemoryOutputStream out;
    out.write ("VC2!", 4);
    // The count excludes the trailing zero byte, so a 10-byte text gives a chunk of 4 + 4 + 10 + 1
    // = 19 bytes.
    out.writeInt ((int) text.getSize());
    out << text;
    out.writeByte (0);
    return out.getMemoryBlock();
}

juce::StringArray xmlWords()
{
    return { "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<", ">", "</", "/>", "=\"", "\" ", "='", "<!--", "-->",
             "<![CDATA[", "]]>", "<!DOCTYPE", "<?", "?>", "&amp;", "&lt;", "&gt;", "&quot;", "&apos;", "&#", "&#x", "\r\n" };
}

juce::StringArray stateWords()
{
    juce::StringArray words { "QVTARVEX", "pluginVersion", "presetName", "lastPresetFolder", "moddepexp", "mpenv_table1",
                              "mpenv_table2", "parent", "poinst1", "xfactor", "yfactor", "breakflag", "presetname",
                              "loadedpresetpath", "base64:", "4096." };
    words.addArray (QvParamTable().paramIds);
    return words;
}

// A single allocation holds input 0, input 1, output 0 and output 1 in that order, so with
// 64-sample blocks output 1 starts at float 192. The pointers stay valid because storage is never
// resized.
HostBuffers::HostBuffers() : storage ((size_t) (4 * blockSize))
{
    for (int ch = 0; ch < 2; ++ch)
    {
        inputs[ch] = storage.data() + ch * blockSize;
        outputs[ch] = storage.data() + (2 + ch) * blockSize;
    }
}

void HostBuffers::refill()
{
    for (int ch = 0; ch < 2; ++ch)
    {
        std::copy_n (noiseBlock().getReadPointer (ch), blockSize, inputs[ch]);
        std::fill_n (outputs[ch], blockSize, 0.0f);
    }
}

void FormatHost::takeStartState()
{
    startState = save();

    // The first restore of an instance ignores the input and output locks; every later one keeps what
    // they lock. Each input meets the later kind.
    load (startState.data(), startState.size());
    startState = save();
}

void FormatHost::writeStateSeeds (const juce::String& extension)
{
    for (const auto& [name, text] : stateSeedTexts())
    {
        const auto chunk = chunkOf (text);
        // Seeds load one after another with no return to the start in between, so each meets what
        // the seed before it left.
        load (chunk.getData(), chunk.getSize());
        const auto saved = save();
        // A save equal to the starting state means the seed was not taken. Only the seed named
        // "defaults" may give that.
        check (saved != startState || name == "defaults", "the seed " + name + " was not taken");
        writeSeed (name + extension, saved.data(), saved.size());
    }
}

void FormatHost::run (const uint8_t* data, size_t size)
{
    rememberInput (data, size);

    // Other inputs load over whatever the previous input left and play one block.
    if (! isWholeCheck (data, size))
    {
        load (data, size);
        process (1);
        return;
    }

    // Starting from the starting state makes what a whole check finds depend on this input alone.
    backToStart();
    load (data, size);
    process (2);
    const auto saved = save();

    // Whatever was taken must come back as it was saved.
    if (saved != startState)
    {
        load (saved.data(), saved.size());
        process (1);
        checkSame (save(), saved, "the saved state loads back to another state");
    }
}

void FormatHost::backToStart()
{
    load (startState.data(), startState.size());
    const auto saved = save();

    // A restore keeps what the input and output locks lock, the locks themselves included, and a host
    // here has no way but the state to speak to the plug-in: with a lock on, the state comes back but
    // for that section.
    const auto holds = [&saved] (const char* text)
    {
        // Searches the saved bytes for the attribute text as written.
        return std::search (saved.begin(), saved.end(), text, text + std::strlen (text)) != saved.end();
    };

    // With either lock on, the comparison is skipped entirely.
    if (! holds ("in_lock=\"1.0\"") && ! holds ("out_lock=\"1.0\""))
        checkSame (saved, startState, "the starting state does not come back");
}

void checkSame (const std::vector<char>& now, const std::vector<char>& expected, const juce::String& what)
{
    if (now == expected)
        return;

    // When one state is a prefix of the other, the mismatch falls at the shorter one's length.
    const auto at = (size_t) (std::mismatch (now.begin(), now.end(), expected.begin(), expected.end()).first - now.begin());
    const auto around = [at] (const std::vector<char>& v)
    {
        // Up to 200 bytes on each side of the mismatch, clamped to each state's size. At byte 1000
        // of a 1100-byte state, the window covers bytes 800 to 1100.
        const auto from = std::min (v.size(), at > 200 ? at - 200 : 0);
        return juce::String::fromUTF8 (v.data() + from, (int) (std::min (v.size(), at + 200) - from));
    };

    fail (what + "; at byte " + juce::String ((juce::int64) at) + ":\n" + around (now) + "\nexpected:\n" + around (expected));
}

void checkSame (const juce::String& now, const juce::String& expected, const juce::String& what)
{
    // Compares the UTF-8 bytes without the terminating zero.
    const auto bytes = [] (const juce::String& s) { return std::vector<char> (s.toRawUTF8(), s.toRawUTF8() + s.getNumBytesAsUTF8()); };
    checkSame (bytes (now), bytes (expected), what);
}

bool isWholeCheck (const uint8_t* data, size_t size)
{
    // FNV-1a of the bytes.
    juce::uint32 hash = 2166136261u;

    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 16777619u;

    // Roughly one input in 32 is chosen, depending only on its bytes. An empty input keeps the
    // starting hash, whose remainder is 5, so it never gets the whole check.
    return hash % wholeCheckShare == 0;
}

} // namespace qvfuzz

#if QV_FUZZ_WRAPPED_MAIN
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerRunDriver (int* argc, char*** argv, int (*callback) (const uint8_t*, size_t));

// The program's start, in place of a main that the plug-in's code defines for a purpose of its own.
extern "C" int __wrap_main (int argc, char** argv)
{
    // Hands the arguments and the target's callback to libFuzzer's driver, and returns what the
    // driver returns.
    return LLVMFuzzerRunDriver (&argc, &argv, LLVMFuzzerTestOneInput);
}
#endif
