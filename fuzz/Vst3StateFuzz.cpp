// The plug-in state as a VST3 host hands it over: the bytes of a project's component state in a stream,
// read by the VST3 wrapper (the project's patched copy of the framework's), which takes apart the VST2
// bank and preset forms and the private-data trailer before the processor reads the chunk. The target
// speaks to the component only through the VST3 interfaces, as a host does.
#include "FuzzSupport.h"

#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>

#include <atomic>
#include <cstring>
#include <vector>

using namespace Steinberg;

// The module's exported entry points, declared so the target calls them in-process as a host would
// after loading the library: ModuleEntry first, then GetPluginFactory.
extern "C" bool ModuleEntry (void* sharedLibraryHandle);
extern "C" IPluginFactory* PLUGIN_API GetPluginFactory();

namespace
{
// A host's memory stream: it tells its size, as most hosts' streams do, so the wrapper reads it whole.
class MemoryStream final : public IBStream, public ISizeableStream
{
public:
    // Replaces the whole content with a copy of the input and rewinds, so every load starts
    // reading at byte 0 whatever the previous input left behind.
    void assign (const void* data, size_t size)
    {
        bytes.assign (static_cast<const char*> (data), static_cast<const char*> (data) + size);
        position = 0;
    }

    const std::vector<char>& getBytes() const { return bytes; }

    // Hands out this same object under IBStream, FUnknown or ISizeableStream and adds a reference
    // each time; any other id gets a null pointer and kNoInterface.
    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual (iid, IBStream::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
        {
            addRef();
            *obj = static_cast<IBStream*> (this);
            return kResultOk;
        }

        if (FUnknownPrivate::iidEqual (iid, ISizeableStream::iid))
        {
            addRef();
            *obj = static_cast<ISizeableStream*> (this);
            return kResultOk;
        }

        *obj = nullptr;
        return kNoInterface;
    }

    // Lives on the stack of the target for the whole run: counted, never deleted.
    uint32 PLUGIN_API addRef() override { return ++references; }
    uint32 PLUGIN_API release() override { return --references; }

    // Copies only what lies between position and the end. Example: with 10 bytes at position 8,
    // asking for 5 copies 2 and leaves position at 10. A read at the end, or with numBytes zero or
    // negative, copies nothing and reports 0 bytes read, yet still returns kResultOk.
    tresult PLUGIN_API read (void* buffer, int32 numBytes, int32* numBytesRead) override
    {
        const auto available = (int64) bytes.size() - position;
        const auto count = numBytes > 0 ? std::min ((int64) numBytes, std::max ((int64) 0, available)) : 0;

        if (count > 0)
            std::memcpy (buffer, bytes.data() + position, (size_t) count);

        position += count;

        if (numBytesRead != nullptr)
            *numBytesRead = (int32) count;

        return kResultOk;
    }

    tresult PLUGIN_API write (void* buffer, int32 numBytes, int32* numBytesWritten) override
    {
        if (numBytes < 0)
            return kInvalidArgument;

        // Writing past the end grows the buffer first. Example: with 4 bytes at position 2,
        // writing 5 bytes resizes it to 7.
        if ((size_t) (position + numBytes) > bytes.size())
            bytes.resize ((size_t) (position + numBytes));

        std::memcpy (bytes.data() + position, buffer, (size_t) numBytes);
        position += numBytes;

        if (numBytesWritten != nullptr)
            *numBytesWritten = numBytes;

        return kResultOk;
    }

    tresult PLUGIN_API seek (int64 pos, int32 mode, int64* result) override
    {
        // kIBSeekSet is absolute, kIBSeekCur is relative to the position, and any other mode is
        // relative to the end. A target outside 0..size is refused and leaves the position
        // unchanged. Example: with 10 bytes at position 2, kIBSeekCur with -3 gives -1 and returns
        // kResultFalse.
        const auto target = mode == kIBSeekSet ? pos : mode == kIBSeekCur ? position + pos : (int64) bytes.size() + pos;

        if (target < 0 || target > (int64) bytes.size())
            return kResultFalse;

        position = target;

        if (result != nullptr)
            *result = position;

        return kResultTrue;
    }

    tresult PLUGIN_API tell (int64* pos) override
    {
        if (pos == nullptr)
            return kInvalidArgument;

        *pos = position;
        return kResultTrue;
    }

    tresult PLUGIN_API getStreamSize (int64& size) override
    {
        size = (int64) bytes.size();
        return kResultOk;
    }

    tresult PLUGIN_API setStreamSize (int64 size) override
    {
        if (size < 0)
            return kInvalidArgument;

        bytes.resize ((size_t) size);
        // Shrinking below the position pulls it back to the new end, so later reads and writes
        // start inside the bytes.
        position = std::min (position, size);
        return kResultOk;
    }

private:
    std::vector<char> bytes;
    int64 position = 0;
    std::atomic<uint32> references { 1 };
};

// Plays the component as a VST3 host would: load hands the input over in the reused stream, save
// reads the state into a fresh one, and process runs blocks. The constructor brings the component
// up before the start state is taken.
class Vst3Host final : public qvfuzz::FormatHost
{
public:
    Vst3Host()
    {
        qvfuzz::check (ModuleEntry (nullptr), "ModuleEntry");
        auto* factory = GetPluginFactory();
        qvfuzz::check (factory != nullptr, "GetPluginFactory");

        // Walks the factory's classes until one in the audio-effect category yields an IComponent;
        // once component is set, the loop condition stops it.
        for (int32 i = 0; i < factory->countClasses() && component == nullptr; ++i)
        {
            PClassInfo info {};

            if (factory->getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
                factory->createInstance (info.cid, Vst::IComponent::iid, reinterpret_cast<void**> (&component));
        }

        // The component is initialised with no host context.
        qvfuzz::check (component != nullptr && component->initialize (nullptr) == kResultOk, "the component");
        // The audio processor is the same object under another interface. Below, the steps follow
        // the order the VST3 interface expects: set up processing and switch on the buses while
        // inactive, then setActive, then setProcessing.
        component->queryInterface (Vst::IAudioProcessor::iid, reinterpret_cast<void**> (&processor));
        qvfuzz::check (processor != nullptr, "the audio processor");

        Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, qvfuzz::blockSize, qvfuzz::sampleRate };
        qvfuzz::check (processor->setupProcessing (setup) == kResultOk, "setupProcessing");
        component->activateBus (Vst::kAudio, Vst::kInput, 0, true);
        component->activateBus (Vst::kAudio, Vst::kOutput, 0, true);
        qvfuzz::check (component->setActive (true) == kResultOk, "setActive");
        processor->setProcessing (true);
        // Taken only once the component is active and processing, so the start state is what the
        // fully set-up component reports.
        takeStartState();
    }

    void load (const void* data, size_t size) override
    {
        // The one stream member serves every input. setState's result is not looked at here, so a
        // refused state simply leaves the component as it was.
        stream.assign (data, size);
        component->setState (&stream);
    }

    std::vector<char> save() override
    {
        // A fresh stream for each save, so the returned bytes are only what getState wrote.
        MemoryStream out;
        qvfuzz::check (component->getState (&out) == kResultOk, "getState");
        return out.getBytes();
    }

    void process (int numBlocks) override
    {
        for (int b = 0; b < numBlocks; ++b)
        {
            buffers.refill();
            // Wraps the rig's two-channel buffers as one 32-bit input bus and one output bus; each
            // block must return kResultTrue and leave finite outputs.
            Vst::AudioBusBuffers inBus, outBus;
            inBus.numChannels = outBus.numChannels = 2;
            inBus.channelBuffers32 = buffers.inputs;
            outBus.channelBuffers32 = buffers.outputs;

            // Only audio goes with each block: no parameter changes, events or process context are
            // set here.
            Vst::ProcessData data;
            data.processMode = Vst::kRealtime;
            data.symbolicSampleSize = Vst::kSample32;
            data.numSamples = qvfuzz::blockSize;
            data.numInputs = data.numOutputs = 1;
            data.inputs = &inBus;
            data.outputs = &outBus;

            qvfuzz::check (processor->process (data) == kResultTrue, "process");
            qvfuzz::checkFinite (buffers.outputs, 2, qvfuzz::blockSize, "VST3 process");
        }
    }

private:
    Vst::IComponent* component = nullptr;
    Vst::IAudioProcessor* processor = nullptr;
    MemoryStream stream;
    qvfuzz::HostBuffers buffers;
};

Vst3Host* host = nullptr;

// The preset-file form some hosts hand over whole: a 48-byte header ending in the offset of the chunk
// list, the component state, then the list with one "Comp" entry.
std::vector<char> presetFileOf (const std::vector<char>& component)
{
    // The header is "VST3", version 1, 32 '0' bytes in the class id field, then the list offset: 4
    // + 4 + 32 + 8 = 48 header bytes. With a 100-byte state, the list therefore begins at 148.
    juce::MemoryOutputStream out;
    out.write ("VST3", 4);
    out.writeInt (1);
    out.writeRepeatedByte ('0', 32);
    out.writeInt64 ((juce::int64) (48 + component.size()));
    out.write (component.data(), component.size());
    // The chunk list has one entry, "Comp", giving offset 48 and the component's size, so it
    // points back at the state just written.
    out.write ("List", 4);
    out.writeInt (1);
    out.write ("Comp", 4);
    out.writeInt64 (48);
    out.writeInt64 ((juce::int64) component.size());
    return { static_cast<const char*> (out.getData()), static_cast<const char*> (out.getData()) + out.getDataSize() };
}

void writeSeeds()
{
    host->writeStateSeeds (".vst3state");

    // The short state also as a bare chunk and inside the preset-file form.
    for (const auto& [name, text] : qvfuzz::stateSeedTexts())
    {
        // Only the short state gets the two extra forms.
        if (name != "short")
            continue;

        const auto chunk = qvfuzz::chunkOf (text);
        qvfuzz::writeSeed ("short-chunk.vst3state", chunk.getData(), chunk.getSize());
        // Loading the chunk and saving it again yields the component state as getState writes it;
        // presetFileOf then wraps that state.
        host->load (chunk.getData(), chunk.getSize());
        const auto preset = presetFileOf (host->save());
        qvfuzz::writeSeed ("short-presetfile.vst3state", preset.data(), preset.size());
    }

    auto words = qvfuzz::xmlWords();
    words.addArray (qvfuzz::stateWords());
    // Tags and names of the container forms, added so mutations can splice them in whole.
    words.addArray ({ "VC2!", "VstW", "CcnK", "FBCh", "FxCk", "FPCh", "VST3", "List", "Comp", "Cont", "Info",
                      "JUCEPrivateData", "Qv29" });
    qvfuzz::writeDictionary (words);
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    qvfuzz::prepareScratch();
    // The host must exist before seeds are written, because writing them loads and saves through
    // it.
    host = new Vst3Host();

    if (qvfuzz::writingSeeds())
    {
        writeSeeds();
        std::exit (0);
    }

    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Every input reaches the component only through this host's load, save and process.
    host->run (data, size);
    return 0;
}
