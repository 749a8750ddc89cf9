// A minimal VST2 host: it loads the library, calls its entry point and speaks to the effect through
// the dispatcher and processReplacing, as a VST2 host application does.
#include "HostedPlugin.h"

// The project's VST2 shim: FST with the interface's true numbers where FST has placeholders.
#include <pluginterfaces/vst2.x/aeffectx.h>

namespace qvhost
{
namespace
{
using EntryPoint = AEffect* (*) (audioMasterCallback);

// Speaker arrangement with room for the speakers that the free headers leave unsized.
struct SpeakerArrangementStorage
{
    // Zeroed so speaker entries and fields the caller does not set read as 0 to the plug-in.
    SpeakerArrangementStorage() { std::memset (storage, 0, sizeof (storage)); }
    VstSpeakerArrangement& get() { return *reinterpret_cast<VstSpeakerArrangement*> (storage); }

    // Room for eight speaker entries past the declared struct, aligned for the struct it is read
    // as.
    alignas (8) char storage[sizeof (VstSpeakerArrangement) + 8 * sizeof (VstSpeakerProperties)];
};

class Vst2Plugin;

// Declared ahead of the class because the entry point must be given it before any Vst2Plugin
// exists.
VstIntPtr hostCallback (AEffect* effect, int opcode, int index, VstIntPtr value, void* ptr, float opt);

// Wraps one AEffect: host calls go out through dispatch and the effect's function pointers, and
// the plug-in's calls back arrive through hostCallback at handleHostCall, which records them and
// answers from the stored rate, block size and current transport.
class Vst2Plugin final : public HostedPlugin
{
public:
    Vst2Plugin (std::unique_ptr<juce::DynamicLibrary> lib, AEffect* e) : library (std::move (lib)), effect (e)
    {
        // Links the effect to this object so hostCallback can route the plug-in's calls here; it
        // must precede effOpen so calls made while opening reach handleHostCall.
        effect->user = this;
        dispatch (effOpen);
    }

    // Order matters: the editor closes while the effect is live, processing is switched off before
    // effClose, and the library is unloaded last because the effect's code lives in it.
    ~Vst2Plugin() override
    {
        closeEditor();

        if (running)
            dispatch (effMainsChanged, 0, 0);

        dispatch (effClose);
        effect = nullptr;
        library.reset();
    }

    VstIntPtr dispatch (int opcode, int index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f)
    {
        return effect->dispatcher (effect, opcode, index, value, ptr, opt);
    }

    juce::String getFormatName() const override { return "VST2"; }
    juce::String getName() override { return getString (effGetEffectName); }
    juce::String getVendor() override { return getString (effGetVendorString); }

    juce::String getVersion() override
    {
        // The vendor version is packed one byte per part, so 0x010203 reads as "1.2.3".
        const auto v = (int) dispatch (effGetVendorVersion);
        return juce::String ((v >> 16) & 0xff) + "." + juce::String ((v >> 8) & 0xff) + "." + juce::String (v & 0xff);
    }

    // The category is the raw VST2 category number as text.
    juce::String getCategories() override { return juce::String ((int) dispatch (effGetPlugCategory)); }
    juce::int32 getUniqueId() const { return effect->uniqueID; }
    juce::int32 getEffectVersion() const { return effect->version; }

    int getNumParameters() override { return effect->numParams; }

    ParamInfo getParameterInfo (int index) override
    {
        ParamInfo info;
        info.id = juce::String (index);
        char name[256] = {};
        dispatch (effGetParamName, index, 0, name);
        info.name = juce::String::fromUTF8 (name);
        info.automatable = dispatch (effCanBeAutomated, index) != 0;
        // -1 marks the default as unknown.
        info.defaultValue = -1.0f;   // VST2 does not tell
        return info;
    }

    float getParameter (int index) override { return effect->getParameter (effect, index); }

    void setParameter (int index, float v) override
    {
        // The flag is true only for the duration of the call and restored afterwards, so plug-in
        // reports made during it can be told from its own edits.
        const juce::ScopedValueSetter<bool> calling (hostIsCallingPlugin(), true);
        effect->setParameter (effect, index, v);
    }

    juce::String getParameterText (int index) override
    {
        char text[256] = {};
        dispatch (effGetParamDisplay, index, 0, text);
        return juce::String::fromUTF8 (text);
    }

    int getNumPrograms() override { return effect->numPrograms; }

    juce::String getProgramName (int index) override
    {
        char name[256] = {};
        dispatch (effGetProgramNameIndexed, index, 0, name);
        return juce::String::fromUTF8 (name);
    }

    bool hasEditor() override { return (effect->flags & effFlagsHasEditor) != 0; }
    bool acceptsMidi() override { return canDo ("receiveVstMidiEvent"); }
    bool producesMidi() override { return canDo ("sendVstMidiEvent"); }
    double getTailSeconds() override { return -1.0; }

    bool setLayout (int inputs, int outputs) override
    {
        // Both arrangements live on the stack for the call only.
        SpeakerArrangementStorage in, out;
        fillArrangement (in.get(), inputs);
        fillArrangement (out.get(), outputs);

        // A nonzero answer means the plug-in accepted the layout.
        return dispatch (effSetSpeakerArrangement, 0, (VstIntPtr) &in.get(), &out.get()) != 0;
    }

    int getNumInputs() override { return effect->numInputs; }
    int getNumOutputs() override { return effect->numOutputs; }

    void prepare (double sampleRate, int maxBlockSize) override
    {
        // VST2 plug-ins take rate and block size while switched off, so a running one is switched
        // off first, then on again once both are set.
        if (running)
            dispatch (effMainsChanged, 0, 0);

        // Kept so the host callback can answer the plug-in's rate and block-size queries.
        rate = sampleRate;
        blockSize = maxBlockSize;
        dispatch (effSetSampleRate, 0, 0, nullptr, (float) sampleRate);
        dispatch (effSetBlockSize, 0, maxBlockSize);
        dispatch (effMainsChanged, 0, 1);
        running = true;
    }

    void release() override
    {
        if (running)
            dispatch (effMainsChanged, 0, 0);

        running = false;
    }

    // The plug-in may store a new latency from a thread of its own at any time.
    int getLatencySamples() override { return (int) __atomic_load_n (&effect->initialDelay, __ATOMIC_ACQUIRE); }

    void process (const float* const* inputs, float* const* outputs, int numSamples, const Transport* transport) override
    {
        // The transport is visible to audioMasterGetTime only while processReplacing runs; time
        // queries at other moments get 0.
        currentTransport = transport;
        effect->processReplacing (effect, const_cast<float**> (inputs), const_cast<float**> (outputs), numSamples);
        currentTransport = nullptr;
    }

    juce::MemoryBlock getState() override
    {
        void* data = nullptr;
        // The plug-in keeps ownership of the chunk; the returned MemoryBlock holds a copy.
        const auto size = dispatch (effGetChunk, 0, 0, &data);

        if (data == nullptr || size <= 0)
            return {};

        return { data, (size_t) size };
    }

    void setState (const juce::MemoryBlock& state) override
    {
        const juce::ScopedValueSetter<bool> calling (hostIsCallingPlugin(), true);
        dispatch (effSetChunk, 0, (VstIntPtr) state.getSize(), const_cast<void*> (state.getData()));
    }

    void pumpMessages (int milliseconds) override
    {
        // A VST2 host gives an open editor idle calls from its own loop; the plug-in's JUCE runs its
        // message loop from them on Linux.
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

        // A do-while so at least one slice runs even for 0 ms. Each slice lasts 1 to 10 ms (25 ms
        // left gives 10), so an open editor gets effEditIdle at least every slice.
        do
        {
            const auto left = (int) (end - juce::Time::getMillisecondCounter());
            juce::MessageManager::getInstance()->runDispatchLoopUntil (juce::jlimit (1, 10, left));

            if (editorWindow != nullptr)
                dispatch (effEditIdle);
        }
        while (juce::Time::getMillisecondCounter() < end);
    }

    void runHostLoop (int milliseconds) override
    {
        // Idle calls every 20 ms, and only while an editor window exists.
        runSleepingMessageLoop (milliseconds, 20, [this]
        {
            if (editorWindow != nullptr)
                dispatch (effEditIdle);
        });
    }

    juce::Rectangle<int> openEditor() override
    {
        // Any previous editor is closed first, so at most one window exists.
        closeEditor();

        if (! hasEditor())
            return {};

        editorWindow = std::make_unique<juce::Component>();
        // A placeholder size until the plug-in reports its own.
        editorWindow->setSize (400, 300);
        editorWindow->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        editorWindow->setVisible (true);
        // The plug-in attaches its editor to this native window handle.
        dispatch (effEditOpen, 0, 0, editorWindow->getWindowHandle());

        // Plug-ins may know their size only once the editor is open.
        ERect* rect = nullptr;
        dispatch (effEditGetRect, 0, 0, &rect);

        // Without a rectangle the window stays open at 400 by 300 while an empty size is returned.
        if (rect == nullptr)
            return {};

        const juce::Rectangle<int> bounds (rect->right - rect->left, rect->bottom - rect->top);
        editorWindow->setSize (bounds.getWidth(), bounds.getHeight());
        return bounds;
    }

    void closeEditor() override
    {
        if (editorWindow == nullptr)
            return;

        // effEditClose comes before the window is destroyed, so the plug-in detaches from a window
        // that still exists.
        dispatch (effEditClose);
        editorWindow.reset();
    }

    juce::Component* getEditorWindow() override { return editorWindow.get(); }

    std::vector<HostEvent> takeHostEvents() override { return events.take(); }

    bool setEditorScale (float scale) override
    {
        if (editorWindow == nullptr)
            return false;

        // The scale message of the hosts that send one: vendor "PreS", item "AeCs", the scale in opt.
        // The plug-in answers by asking the host to size its window.
        return dispatch (effVendorSpecific, (int) fourCharCode ("PreS"), (VstIntPtr) fourCharCode ("AeCs"), nullptr, scale) != 0;
    }

    VstIntPtr handleHostCall (int opcode, int index, VstIntPtr value, void* ptr, float opt)
    {
        {
            // The lock covers only the record, because the plug-in may call from any thread. The
            // record stops at maxRecordedCalls, and time queries are left out since one comes
            // every block.
            const juce::ScopedLock sl (callLock);

            if (calls.size() < maxRecordedCalls && opcode != audioMasterGetTime)
                calls.push_back ({ opcode, index, (juce::int64) value, opt });
        }

        switch (opcode)
        {
            case audioMasterAutomate:       events.add ({ HostEvent::Kind::edit, index, opt }); return 0;
            case audioMasterBeginEdit:      events.add ({ HostEvent::Kind::gestureBegin, index }); return 0;
            case audioMasterEndEdit:        events.add ({ HostEvent::Kind::gestureEnd, index }); return 0;
            case audioMasterUpdateDisplay:  events.add ({ HostEvent::Kind::stateChanged }); return 0;
            // 2400 is the VST 2.4 interface version, also answered before the effect is linked.
            case audioMasterVersion:         return 2400;
            case audioMasterGetSampleRate:   return (VstIntPtr) rate;
            case audioMasterGetBlockSize:    return blockSize;
            case audioMasterGetCurrentProcessLevel: return kVstProcessLevelOffline;

            case audioMasterCanDo:
                // The only capability this host claims is resizing the editor window.
                return ptr != nullptr && juce::String ((const char*) ptr) == "sizeWindow" ? 1 : 0;

            case audioMasterSizeWindow:
                // The editor asks for a new size of the window it sits in (on the message thread).
                if (editorWindow == nullptr || index <= 0 || value <= 0)
                    return 0;

                editorWindow->setSize (index, (int) value);
                return 1;

            case audioMasterGetTime:
                if (currentTransport == nullptr)
                    return 0;

                // One member struct is refilled on each query, so the returned pointer stays valid
                // until the next one.
                timeInfo = {};
                timeInfo.sampleRate = rate;
                timeInfo.samplePos = (double) currentTransport->timeInSamples;
                timeInfo.ppqPos = currentTransport->ppqPosition;
                timeInfo.tempo = currentTransport->bpm;
                timeInfo.timeSigNumerator = currentTransport->timeSigNumerator;
                timeInfo.timeSigDenominator = currentTransport->timeSigDenominator;
                timeInfo.flags = kVstPpqPosValid | kVstTempoValid | kVstTimeSigValid
                               | (currentTransport->playing ? kVstTransportPlaying : 0);
                return (VstIntPtr) &timeInfo;

            case audioMasterGetVendorString:
                // At most 64 bytes are written into the plug-in's buffer.
                if (ptr != nullptr) juce::String ("QV host").copyToUTF8 ((char*) ptr, 64);
                return 1;

            case audioMasterGetProductString:
                if (ptr != nullptr) juce::String ("qvhost").copyToUTF8 ((char*) ptr, 64);
                return 1;

            default:
                return 0;
        }
    }

    std::vector<Vst2HostCall> getHostCalls() const
    {
        // Returns a copy taken under the lock, so the caller's vector does not change as later
        // calls are recorded.
        const juce::ScopedLock sl (callLock);
        return calls;
    }

private:
    juce::String getString (int opcode)
    {
        // Zeroed, so a plug-in that writes nothing yields an empty string.
        char text[256] = {};
        dispatch (opcode, 0, 0, text);
        return juce::String::fromUTF8 (text);
    }

    // Only a positive answer counts as yes; 0 and -1 both count as no.
    bool canDo (const char* what) { return dispatch (effCanDo, 0, 0, const_cast<char*> (what)) > 0; }

    static void fillArrangement (VstSpeakerArrangement& a, int channels)
    {
        a.numChannels = channels;
        // Three or more channels are reported as a user-defined arrangement.
        a.type = channels == 0 ? kSpeakerArrEmpty
               : channels == 1 ? kSpeakerArrMono
               : channels == 2 ? kSpeakerArrStereo
                               : kSpeakerArrUserDefined;
    }

    std::unique_ptr<juce::DynamicLibrary> library;
    AEffect* effect = nullptr;
    std::unique_ptr<juce::Component> editorWindow;
    // Defaults answered to the plug-in before prepare sets them.
    double rate = 44100.0;
    int blockSize = 512;
    bool running = false;
    const Transport* currentTransport = nullptr;
    VstTimeInfo timeInfo {};

    // What the plug-in has asked of the host, but the time asked for every block.
    static constexpr size_t maxRecordedCalls = 10000;
    juce::CriticalSection callLock;
    std::vector<Vst2HostCall> calls;
    HostEventLog events;
};

// Calls made before the effect is linked to a Vst2Plugin, such as those during the entry point
// call, get only the version; all others return 0.
VstIntPtr hostCallback (AEffect* effect, int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    if (effect != nullptr && effect->user != nullptr)
        return static_cast<Vst2Plugin*> (effect->user)->handleHostCall (opcode, index, value, ptr, opt);

    return opcode == audioMasterVersion ? 2400 : 0;
}
} // namespace

std::unique_ptr<HostedPlugin> loadVst2 (const juce::File& file, juce::String& error, const char* entryPoint)
{
    auto library = std::make_unique<juce::DynamicLibrary>();

    if (! library->open (file.getFullPathName()))
    {
        error = "cannot open " + file.getFullPathName();
        return {};
    }

    // Without an explicit name the lookup tries "VSTPluginMain", then "main"; a named entry point
    // gets no fallback.
    auto entry = (EntryPoint) library->getFunction (entryPoint != nullptr ? entryPoint : "VSTPluginMain");

    if (entry == nullptr && entryPoint == nullptr)
        entry = (EntryPoint) library->getFunction ("main");

    if (entry == nullptr)
    {
        error = juce::String ("no VST2 entry point ") + (entryPoint != nullptr ? entryPoint : "") + " in " + file.getFullPathName();
        return {};
    }

    auto* effect = entry (hostCallback);

    // The magic number shows that the returned pointer is a VST2 effect.
    if (effect == nullptr || effect->magic != kEffectMagic)
    {
        error = "the VST2 entry point returned no effect";
        return {};
    }

    // The library moves into the plug-in object, which keeps it loaded as long as the effect is
    // used.
    return std::make_unique<Vst2Plugin> (std::move (library), effect);
}

juce::int32 vst2UniqueId (HostedPlugin& plugin)
{
    // dynamic_cast gives null for any non-VST2 plug-in, which then gets 0 here and in the
    // functions below.
    if (auto* p = dynamic_cast<Vst2Plugin*> (&plugin))
        return p->getUniqueId();

    return 0;
}

juce::int32 vst2EffectVersion (HostedPlugin& plugin)
{
    if (auto* p = dynamic_cast<Vst2Plugin*> (&plugin))
        return p->getEffectVersion();

    return 0;
}

juce::int64 vst2Dispatch (HostedPlugin& plugin, int opcode, int index, juce::int64 value, void* ptr, float opt)
{
    if (auto* p = dynamic_cast<Vst2Plugin*> (&plugin))
        return (juce::int64) p->dispatch (opcode, index, (VstIntPtr) value, ptr, opt);

    return 0;
}

std::vector<Vst2HostCall> vst2HostCalls (HostedPlugin& plugin)
{
    if (auto* p = dynamic_cast<Vst2Plugin*> (&plugin))
        return p->getHostCalls();

    return {};
}
} // namespace qvhost
