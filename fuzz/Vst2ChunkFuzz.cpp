// The plug-in state as a VST2 host hands it over: the chunk of a project, given to the VST2 wrapper with
// effSetChunk. The target speaks to the effect only through the VST2 dispatcher and processReplacing,
// as a host does.
#include "FuzzSupport.h"

#include <cstring>
#include <vector>

// The project's VST2 shim: the free FST headers with the interface's true numbers.
#include <pluginterfaces/vst2.x/aeffectx.h>

extern "C" AEffect* VSTPluginMain (audioMasterCallback host);

namespace
{
VstIntPtr hostCallback (AEffect*, int opcode, int, VstIntPtr, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

class Vst2Host final : public qvfuzz::FormatHost
{
public:
    Vst2Host()
    {
        effect = VSTPluginMain (hostCallback);
        qvfuzz::check (effect != nullptr && effect->magic == kEffectMagic, "VSTPluginMain");
        dispatch (effOpen);
        dispatch (effSetSampleRate, 0, 0, nullptr, (float) qvfuzz::sampleRate);
        dispatch (effSetBlockSize, 0, qvfuzz::blockSize);
        dispatch (effMainsChanged, 0, 1);
        takeStartState();
    }

    VstIntPtr dispatch (int opcode, int index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f)
    {
        return effect->dispatcher (effect, opcode, index, value, ptr, opt);
    }

    void load (const void* data, size_t size) override
    {
        // A host hands the chunk from memory of its own, exactly as long as the chunk.
        chunk.assign (static_cast<const char*> (data), static_cast<const char*> (data) + size);
        dispatch (effSetChunk, 0, (VstIntPtr) chunk.size(), chunk.empty() ? nullptr : chunk.data());
    }

    std::vector<char> save() override
    {
        void* data = nullptr;
        const auto size = dispatch (effGetChunk, 0, 0, &data);
        qvfuzz::check (data != nullptr && size > 0, "effGetChunk");
        return { static_cast<const char*> (data), static_cast<const char*> (data) + size };
    }

    void process (int numBlocks) override
    {
        for (int b = 0; b < numBlocks; ++b)
        {
            buffers.refill();
            effect->processReplacing (effect, buffers.inputs, buffers.outputs, qvfuzz::blockSize);
            qvfuzz::checkFinite (buffers.outputs, 2, qvfuzz::blockSize, "VST2 processReplacing");
        }
    }

private:
    AEffect* effect = nullptr;
    std::vector<char> chunk;
    qvfuzz::HostBuffers buffers;
};

Vst2Host* host = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    qvfuzz::prepareScratch();
    host = new Vst2Host();

    if (qvfuzz::writingSeeds())
    {
        host->writeStateSeeds (".vst2chunk");
        auto words = qvfuzz::xmlWords();
        words.addArray (qvfuzz::stateWords());
        words.add ("VC2!");
        qvfuzz::writeDictionary (words);
        std::exit (0);
    }

    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    host->run (data, size);
    return 0;
}
