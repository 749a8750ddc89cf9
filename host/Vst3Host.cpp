#include "HostedPlugin.h"

namespace juce
{
// The framework's own step of its message loop: dispatches the next message, sleeping until one comes.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace qvhost
{
namespace
{
// Gives the plug-in the caller's Transport while a block is processed; with no Transport set,
// getPosition returns an empty Optional, so the plug-in sees no position at all.
class FixedPlayHead final : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (transport == nullptr)
            return {};

        PositionInfo info;
        info.setBpm (transport->bpm);
        info.setPpqPosition (transport->ppqPosition);
        info.setTimeInSamples (transport->timeInSamples);
        info.setIsPlaying (transport->playing);
        info.setTimeSignature (TimeSignature { transport->timeSigNumerator, transport->timeSigDenominator });
        return info;
    }

    // Borrowed, never owned: process sets it just before processBlock and clears it right after,
    // so it is non-null only inside that call.
    const Transport* transport = nullptr;
};

#if JUCE_LINUX && JUCE_32BIT && JUCE_INTEL
// JUCE's VST3 host picks the bundle's binary folder by the kernel's machine name, which a 64-bit kernel
// gives a 32-bit process too. The 32-bit host loads a stand-in bundle whose folders for each x86
// machine name lead to the real bundle's i386 binary.
juce::File makeStandInBundle (const juce::File& bundle)
{
    const auto binaryName = bundle.getFileNameWithoutExtension() + ".so";
    // For a bundle "X.vst3" the binary looked for is Contents/i386-linux/X.so inside it.
    const auto binary = bundle.getChildFile ("Contents").getChildFile ("i386-linux").getChildFile (binaryName);

    if (! binary.existsAsFile())
        return {};

    // A fresh, not yet existing folder under the temp directory, so each load gets its own tree;
    // the caller gets this root back and deletes it.
    const auto root = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("qvhost-bundle", {});
    const auto standIn = root.getChildFile (bundle.getFileName());

    // Every machine name gets its own folder holding a link to the same i386 binary, so whichever
    // name the kernel reports, the framework lands on that binary.
    for (auto* machine : { "i386", "i686", "x86_64" })
    {
        const auto folder = standIn.getChildFile ("Contents").getChildFile (juce::String (machine) + "-linux");

        if (! folder.createDirectory() || ! binary.createSymbolicLink (folder.getChildFile (binaryName), true))
            return {};
    }

    return root;
}
#endif

class Vst3Plugin final : public HostedPlugin,
                         private juce::AudioProcessorListener
{
public:
    Vst3Plugin (std::unique_ptr<juce::AudioPluginInstance> p, juce::File temporaryFolder)
        : instance (std::move (p)), temporaryFolderToDelete (std::move (temporaryFolder))
    {
        // The play head is installed once here; process only swaps the Transport it points at.
        instance->setPlayHead (&playHead);
        // The cache is sized and filled before the listener is added, so the first notice finds
        // its index in range and is compared with the value the plug-in held at load.
        rememberParameterValues();
        instance->addListener (this);
    }

    ~Vst3Plugin() override
    {
        // The editor goes before resources are released and the instance destroyed, since it
        // belongs to that instance.
        closeEditor();
        instance->releaseResources();

        // The listener stays registered until the instance has gone: the plug-in may still report an
        // edit from a thread of its own, and the framework reads its listener list's size unlocked, so
        // removing ourselves here would race with that report.
        instance.reset();

        if (temporaryFolderToDelete != juce::File())
            temporaryFolderToDelete.deleteRecursively();
    }

    juce::String getFormatName() const override { return "VST3"; }
    juce::String getName() override { return instance->getPluginDescription().name; }
    juce::String getVendor() override { return instance->getPluginDescription().manufacturerName; }
    juce::String getVersion() override { return instance->getPluginDescription().version; }
    juce::String getCategories() override { return instance->getPluginDescription().category; }

    int getNumParameters() override { return instance->getParameters().size(); }

    // The index is not checked; callers keep it within 0..getNumParameters()-1. Only parameters
    // the framework hosts as HostedAudioProcessorParameter carry an ID, and the rest leave it
    // unset.
    ParamInfo getParameterInfo (int index) override
    {
        auto* p = instance->getParameters()[index];
        ParamInfo info;

        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
            info.id = hosted->getParameterID();

        // The name is cut to at most 1024 characters.
        info.name = p->getName (1024);
        info.numSteps = p->getNumSteps();
        info.defaultValue = p->getDefaultValue();
        info.automatable = p->isAutomatable();
        info.meta = p->isMetaParameter();
        info.discrete = p->isDiscrete();
        return info;
    }

    float getParameter (int index) override { return instance->getParameters()[index]->getValue(); }

    void setParameter (int index, float v) override
    {
        // Marks this thread as inside a host call for the set's duration, so the listener drops
        // the change notice that setValueNotifyingHost sends back on this thread.
        const juce::ScopedValueSetter<bool> calling (hostIsCallingPlugin(), true);
        instance->getParameters()[index]->setValueNotifyingHost (v);
        // The cache takes the value the parameter now reports rather than v, so a later notice of
        // that same value counts as no change.
        rememberParameterValue (index);
    }
    juce::String getParameterText (int index) override { return instance->getParameters()[index]->getCurrentValueAsText(); }

    int getNumPrograms() override { return instance->getNumPrograms(); }
    juce::String getProgramName (int index) override { return instance->getProgramName (index); }
    bool hasEditor() override { return instance->hasEditor(); }
    bool acceptsMidi() override { return instance->acceptsMidi(); }
    bool producesMidi() override { return instance->producesMidi(); }
    double getTailSeconds() override { return instance->getTailLengthSeconds(); }

    // Only the first input bus and the first output bus are changed; a count of 2 becomes the
    // stereo set. The result is whether the instance accepted the whole layout.
    bool setLayout (int numInputs, int numOutputs) override
    {
        auto layout = instance->getBusesLayout();

        if (layout.inputBuses.size() > 0)
            layout.inputBuses.getReference (0) = juce::AudioChannelSet::canonicalChannelSet (numInputs);

        if (layout.outputBuses.size() > 0)
            layout.outputBuses.getReference (0) = juce::AudioChannelSet::canonicalChannelSet (numOutputs);

        return instance->setBusesLayout (layout);
    }

    int getNumInputs() override { return instance->getTotalNumInputChannels(); }
    int getNumOutputs() override { return instance->getTotalNumOutputChannels(); }

    void prepare (double sampleRate, int maxBlockSize) override
    {
        // Releasing first lets a second prepare at a new rate or block size start from a stopped
        // instance.
        instance->releaseResources();
        instance->setRateAndBufferSizeDetails (sampleRate, maxBlockSize);
        instance->prepareToPlay (sampleRate, maxBlockSize);
        rate = sampleRate;
    }

    void release() override { instance->releaseResources(); }
    int getLatencySamples() override { return instance->getLatencySamples(); }

    // inputs and outputs hold one pointer per channel of numSamples floats. The plug-in works in
    // place on a scratch buffer sized for the larger of the two channel counts; it only grows,
    // e.g. 2×512 on the first block and reused until a 1024-sample block reallocates it.
    void process (const float* const* inputs, float* const* outputs, int numSamples, const Transport* transport) override
    {
        const auto numIns = getNumInputs();
        const auto numOuts = getNumOutputs();
        const auto channels = juce::jmax (numIns, numOuts);

        if (buffer.getNumChannels() < channels || buffer.getNumSamples() < numSamples)
            buffer.setSize (channels, numSamples, false, false, true);

        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), channels, numSamples);
        // Clearing means output channels beyond the inputs start at zero instead of holding the
        // last block's audio.
        block.clear();

        for (int ch = 0; ch < numIns; ++ch)
            block.copyFrom (ch, 0, inputs[ch], numSamples);

        playHead.transport = transport;
        // An empty MIDI buffer per block; anything the plug-in writes into it is not passed on.
        juce::MidiBuffer midi;
        instance->processBlock (block, midi);
        playHead.transport = nullptr;

        for (int ch = 0; ch < numOuts; ++ch)
            std::memcpy (outputs[ch], block.getReadPointer (ch), sizeof (float) * (size_t) numSamples);
    }

    // JUCE's VST3 wrapper stores state as XML whose IComponent element holds the component stream
    // in base64. Only that element's text is decoded and returned; any other element is left out.
    // Data that is not XML yields an empty block.
    juce::MemoryBlock getState() override
    {
        juce::MemoryBlock wrapped;
        instance->getStateInformation (wrapped);

        if (auto xml = juce::AudioProcessor::getXmlFromBinary (wrapped.getData(), (int) wrapped.getSize()))
        {
            juce::MemoryBlock component;
            component.fromBase64Encoding (xml->getChildElementAllSubText ("IComponent", {}));
            return component;
        }

        return {};
    }

    // The inverse of getState: the raw component stream is put back into the wrapper's XML form
    // with an IComponent element alone, so a block from getState loads as it was saved.
    void setState (const juce::MemoryBlock& state) override
    {
        juce::XmlElement xml ("VST3PluginState");
        xml.createNewChildElement ("IComponent")->addTextElement (state.toBase64Encoding());
        juce::MemoryBlock wrapped;
        juce::AudioProcessor::copyXmlToBinary (xml, wrapped);

        const juce::ScopedValueSetter<bool> calling (hostIsCallingPlugin(), true);
        instance->setStateInformation (wrapped.getData(), (int) wrapped.getSize());
        // Reading every value back means later notices that merely repeat the loaded values
        // compare equal and are not logged as edits.
        rememberParameterValues();
    }

    void pumpMessages (int milliseconds) override
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    void runHostLoop (int milliseconds) override
    {
        // The plug-in's timers and its X connection are the host loop's own timers and sockets.
        runSleepingMessageLoop (milliseconds, 20, {});
    }

    // With no editor the result is an empty rectangle; otherwise the editor is put on the desktop
    // in its own titled window and its size is returned.
    juce::Rectangle<int> openEditor() override
    {
        editor.reset (instance->createEditorIfNeeded());

        if (editor == nullptr)
            return {};

        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        editor->setVisible (true);
        return editor->getLocalBounds();
    }

    void closeEditor() override { editor.reset(); }
    juce::Component* getEditorWindow() override { return editor.get(); }

    std::vector<HostEvent> takeHostEvents() override { return events.take(); }

    bool setEditorScale (float scale) override
    {
        // Gives false when no editor is open, so the caller can tell the scale was not applied.
        if (editor == nullptr)
            return false;

        // The framework's window hands the scale to the view and takes the size the view asks for.
        editor->setScaleFactor (scale);
        return true;
    }

private:
    // The hosting classes announce a parameter's value to the host's listeners for the plug-in's edits
    // and also for the host's own sets and whenever they read all values back from the plug-in (after
    // it asks the host to, and after a state load); neither the host's own nor a value the host already
    // holds is an edit.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        // The range check also drops notices for any index outside the cache, such as one arriving
        // before the cache is filled.
        if (hostIsCallingPlugin() || ! juce::isPositiveAndBelow (index, (int) knownValues.size()))
            return;

        // exchange stores and compares in one step: with 0.5 cached, a notice of 0.5 is dropped,
        // while 0.7 replaces it and is logged.
        if (knownValues[(size_t) index].exchange (value) == value)
            return;

        events.add ({ HostEvent::Kind::edit, index, value });
    }

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        // Gestures are logged unfiltered, even inside host calls; HostEventLog::add marks those
        // with inHostCall.
        events.add ({ HostEvent::Kind::gestureBegin, index });
    }

    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        events.add ({ HostEvent::Kind::gestureEnd, index });
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        // Only changes to state outside the parameters are logged; the other change flags are
        // ignored.
        if (details.nonParameterStateChanged)
            events.add ({ HostEvent::Kind::stateChanged });
    }

    void rememberParameterValue (int index)
    {
        if (juce::isPositiveAndBelow (index, (int) knownValues.size()))
            knownValues[(size_t) index] = instance->getParameters()[index]->getValue();
    }

    void rememberParameterValues()
    {
        const auto& parameters = instance->getParameters();

        // std::atomic can be neither moved nor copied, so a changed parameter count rebuilds the
        // whole vector before it is refilled.
        if (knownValues.size() != (size_t) parameters.size())
            knownValues = std::vector<std::atomic<float>> ((size_t) parameters.size());

        for (int i = 0; i < parameters.size(); ++i)
            rememberParameterValue (i);
    }

    std::unique_ptr<juce::AudioPluginInstance> instance;
    // Atomics, because the plug-in may report edits from a thread of its own while host calls
    // write the cache too.
    std::vector<std::atomic<float>> knownValues;
    HostEventLog events;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    juce::File temporaryFolderToDelete;
    FixedPlayHead playHead;
    juce::AudioBuffer<float> buffer;
    double rate = 44100.0;
};
} // namespace

std::unique_ptr<HostedPlugin> loadVst3 (const juce::File& bundle, double sampleRate, int blockSize, juce::String& error)
{
    auto toLoad = bundle;
    juce::File temporaryFolder;

   #if JUCE_LINUX && JUCE_32BIT && JUCE_INTEL
    if (bundle.isDirectory())
    {
        temporaryFolder = makeStandInBundle (bundle);

        if (temporaryFolder != juce::File())
            toLoad = temporaryFolder.getChildFile (bundle.getFileName());
    }
   #endif

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, toLoad.getFullPathName());

    std::unique_ptr<juce::AudioPluginInstance> instance;

    if (found.isEmpty())
        error = "no VST3 plug-in found in " + bundle.getFullPathName();
    else
        instance = format.createInstanceFromDescription (*found[0], sampleRate, blockSize, error);

    if (instance == nullptr)
    {
        if (temporaryFolder != juce::File())
            temporaryFolder.deleteRecursively();

        return {};
    }

    return std::make_unique<Vst3Plugin> (std::move (instance), temporaryFolder);
}

bool& hostIsCallingPlugin()
{
    // thread_local, so a notice the plug-in sends from its own thread sees false even while the
    // host's call is still running on another thread; that is how edits on plug-in threads are
    // told apart.
    thread_local bool calling = false;
    return calling;
}

void HostEventLog::add (HostEvent event)
{
    event.onMessageThread = juce::MessageManager::existsAndIsCurrentThread();
    // An inHostCall the caller already set is kept, and otherwise taken from this thread's flag.
    event.inHostCall = event.inHostCall || hostIsCallingPlugin();
    event.threadId = (juce::uint64) (juce::pointer_sized_uint) juce::Thread::getCurrentThreadId();

    const juce::ScopedLock sl (lock);

    // Once maxEvents are held, further events are dropped until take empties the log.
    if (events.size() < maxEvents)
        events.push_back (event);
}

std::vector<HostEvent> HostEventLog::take()
{
    const juce::ScopedLock sl (lock);
    // Swaps the list out under the lock, leaving the log empty for the next round.
    return std::exchange (events, {});
}

juce::String describeHostEvent (const HostEvent& event, const juce::String& parameterId)
{
    const auto thread = event.onMessageThread ? juce::String ("message")
                                              : "thread 0x" + juce::String::toHexString ((juce::int64) event.threadId);
    const auto inCall = event.inHostCall ? juce::String (" (in the host's call)") : juce::String();

    switch (event.kind)
    {
        // The value is printed with six decimals: an edit of 0.5 on the message thread reads "edit
        // ID 0.500000 message".
        case HostEvent::Kind::edit:         return "edit " + parameterId + " " + juce::String (event.value, 6) + " " + thread + inCall;
        case HostEvent::Kind::gestureBegin: return "begin " + parameterId + " " + thread + inCall;
        case HostEvent::Kind::gestureEnd:   return "end " + parameterId + " " + thread + inCall;
        case HostEvent::Kind::stateChanged: return "state-changed " + thread + inCall;
    }

    // Reached only for a kind outside the four enumerators.
    return {};
}

void runSleepingMessageLoop (int milliseconds, int idleIntervalMs, const std::function<void()>& idle)
{
    // A message-thread timer that runs the idle callback on each tick and then checks the
    // deadline; its callbacks are the messages that wake the loop below.
    struct Ticker final : public juce::Timer
    {
        void timerCallback() override
        {
            if (idle)
                idle();

            finished = juce::Time::getMillisecondCounter() >= end;
        }

        std::function<void()> idle;
        juce::uint32 end = 0;
        bool finished = false;
    };

    Ticker ticker;
    ticker.idle = idle;
    // Negative durations count as zero, so the loop ends at the first tick.
    ticker.end = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, milliseconds);
    // The interval is kept within 1..1000 ms. The loop ends at the first tick at or past the
    // deadline: 50 ms with ticks every 20 ms ends at the third tick, about 60 ms in.
    ticker.startTimer (juce::jlimit (1, 1000, idleIntervalMs));

    // Each call sleeps until the next event and dispatches it; the ticker's own message ends the loop.
    while (! ticker.finished)
        juce::dispatchNextMessageOnSystemQueue (false);
}

// Anything without a .vst3 extension goes to the VST2 loader with its default entry point.
std::unique_ptr<HostedPlugin> loadPlugin (const juce::File& file, double sampleRate, int blockSize, juce::String& error)
{
    if (file.hasFileExtension ("vst3"))
        return loadVst3 (file, sampleRate, blockSize, error);

    return loadVst2 (file, error);
}

juce::int32 fourCharCode (const char* code)
{
    // Reads the first four bytes as a big-endian integer, so "ABCD" becomes 0x41424344; the string
    // must hold at least four bytes.
    return (juce::int32) juce::ByteOrder::bigEndianInt (code);
}

juce::MemoryBlock wrapInVst2Bank (const juce::MemoryBlock& chunk, juce::int32 uniqueId, juce::int32 version)
{
    // Bank record: seven big-endian header words, 128 reserved bytes, then the chunk's size and bytes.
    juce::MemoryOutputStream out;
    auto writeBigEndian = [&out] (juce::int32 v) { out.writeIntBigEndian (v); };

    writeBigEndian (fourCharCode ("CcnK"));
    // The size word counts everything after the first two words: 28 header bytes, 128 reserved and
    // 4 for the chunk size make 160, less those 8. A 100-byte chunk gives 252.
    writeBigEndian ((juce::int32) (160 - 8 + chunk.getSize()));
    writeBigEndian (fourCharCode ("FBCh"));
    writeBigEndian (2);
    writeBigEndian (uniqueId);
    writeBigEndian (version);
    writeBigEndian (1);
    out.writeRepeatedByte (0, 128);
    writeBigEndian ((juce::int32) chunk.getSize());
    out.write (chunk.getData(), chunk.getSize());
    return out.getMemoryBlock();
}
} // namespace qvhost
