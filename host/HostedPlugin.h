#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

// One loaded plug-in, whichever format it came in. The host tool and the host-level tests speak to the
// built VST3 and VST2 through this interface only, so every check runs against both formats alike.
namespace qvhost
{
struct ParamInfo
{
    juce::String id;      // VST3: the host-side numeric ID as text; VST2: the index
    juce::String name;
    int numSteps = 0;     // VST3 only; 0 where the format does not tell
    float defaultValue = 0.0f;
    bool automatable = true;
    bool meta = false;
    bool discrete = false;
};

// Something the plug-in told its host, as the host heard it: an edit (a value the plug-in set, which a
// host records as automation), the begin or end of a gesture, or a notice that its saved state changed
// apart from its parameters (VST3: the component handler's setDirty; VST2: audioMasterUpdateDisplay,
// the one call a VST2 plug-in has for it).
struct HostEvent
{
    enum class Kind { edit, gestureBegin, gestureEnd, stateChanged };

    Kind kind = Kind::edit;
    int index = -1;                 // the parameter's index; -1 for stateChanged
    float value = 0.0f;             // an edit's normalised value
    bool onMessageThread = false;   // came on the host's message thread, else on a thread of the plug-in's
    bool inHostCall = false;        // came while the host was calling the plug-in on that thread (VST2: a
                                    // state load or a host's set reported back as an edit)
    juce::uint64 threadId = 0;
};

struct Transport
{
    double bpm = 120.0;
    double ppqPosition = 0.0;
    juce::int64 timeInSamples = 0;
    bool playing = false;
    int timeSigNumerator = 4;
    int timeSigDenominator = 4;
};

class HostedPlugin
{
public:
    virtual ~HostedPlugin() = default;

    virtual juce::String getFormatName() const = 0;
    virtual juce::String getName() = 0;
    virtual juce::String getVendor() = 0;
    virtual juce::String getVersion() = 0;
    virtual juce::String getCategories() = 0;

    virtual int getNumParameters() = 0;
    virtual ParamInfo getParameterInfo (int index) = 0;
    virtual float getParameter (int index) = 0;
    virtual void setParameter (int index, float normalisedValue) = 0;
    virtual juce::String getParameterText (int index) = 0;

    virtual int getNumPrograms() = 0;
    virtual juce::String getProgramName (int index) = 0;
    virtual bool hasEditor() = 0;
    virtual bool acceptsMidi() = 0;
    virtual bool producesMidi() = 0;
    virtual double getTailSeconds() = 0;

    // Asks for numInputs (0 = no input bus) into numOutputs; true when the plug-in accepted it.
    virtual bool setLayout (int numInputs, int numOutputs) = 0;
    virtual int getNumInputs() = 0;
    virtual int getNumOutputs() = 0;

    virtual void prepare (double sampleRate, int maxBlockSize) = 0;
    virtual void release() = 0;
    virtual int getLatencySamples() = 0;

    // Processes one block. inputs has getNumInputs() channels, outputs getNumOutputs().
    virtual void process (const float* const* inputs, float* const* outputs, int numSamples,
                          const Transport* transport) = 0;

    // The raw state the plug-in hands its host: VST3 component state, or the VST2 chunk.
    virtual juce::MemoryBlock getState() = 0;
    virtual void setState (const juce::MemoryBlock& state) = 0;

    // Runs the host's message loop for a while so that the plug-in's timers can fire.
    virtual void pumpMessages (int milliseconds) = 0;

    // Runs the host's message loop for a while as a host application does when it is otherwise idle:
    // the loop sleeps until an event or a timer is due, and an open VST2 editor gets its idle call
    // about every 20 ms. pumpMessages polls instead, which costs the host far more than an editor.
    virtual void runHostLoop (int milliseconds) = 0;

    // Opens the plug-in's editor in a window of its own and returns the editor's size, or an empty
    // rectangle when there is none. The editor stays open until closeEditor() or the plug-in goes.
    virtual juce::Rectangle<int> openEditor() = 0;
    virtual void closeEditor() = 0;

    // The window openEditor() put on the desktop, or null while no editor is open.
    virtual juce::Component* getEditorWindow() = 0;

    // Every HostEvent since the plug-in was loaded or since the last call, oldest first; the record is
    // then emptied. An edit's echo of the host's own set or state load is not one (VST3).
    virtual std::vector<HostEvent> takeHostEvents() = 0;

    // Asks the open editor to draw at `scale` times its size, as a host does on a high-density
    // display (the VST3 content scale; for VST2 the vendor message hosts send for it). The window
    // follows the editor's new size. False when the plug-in does not take it.
    virtual bool setEditorScale (float scale) = 0;
};

// The host's record of HostEvents, filled on whatever thread the plug-in calls from.
class HostEventLog
{
public:
    void add (HostEvent event);
    std::vector<HostEvent> take();

private:
    static constexpr size_t maxEvents = 100000;
    juce::CriticalSection lock;
    std::vector<HostEvent> events;
};

// True while the host itself is calling into the plug-in on this thread (a set, a state load): what the
// plug-in reports meanwhile is marked HostEvent::inHostCall.
bool& hostIsCallingPlugin();

// "edit fx1_k1 0.5 message", "begin amp_level other 0x7f..", "state-changed message": one line for --watch.
juce::String describeHostEvent (const HostEvent& event, const juce::String& parameterId);

// The host's sleeping message loop behind runHostLoop: runs for `milliseconds`, calling `idle` (when
// given) every `idleIntervalMs` on the message thread.
void runSleepingMessageLoop (int milliseconds, int idleIntervalMs, const std::function<void()>& idle);

// Loads a VST3 bundle (".vst3") through JUCE's hosting classes or a VST2 library through direct calls
// of the VST2 interface. Returns null and fills error on failure.
std::unique_ptr<HostedPlugin> loadPlugin (const juce::File& file, double sampleRate, int blockSize, juce::String& error);

std::unique_ptr<HostedPlugin> loadVst3 (const juce::File& bundle, double sampleRate, int blockSize, juce::String& error);
// entryPoint: the exported function to call; by default "VSTPluginMain", else "main".
std::unique_ptr<HostedPlugin> loadVst2 (const juce::File& library, juce::String& error, const char* entryPoint = nullptr);

// Wraps a VST2 chunk in the VST2 bank record, as a host does when it hands a VST2 project's state
// to the VST3 build that replaces it.
juce::MemoryBlock wrapInVst2Bank (const juce::MemoryBlock& chunk, juce::int32 uniqueId, juce::int32 version);

juce::int32 fourCharCode (const char* code);

// A state saved by any build of the plug-in, in the form the target build loads, as a host that swaps
// one build for another hands it over: a VST2 chunk goes to a VST3 inside a VST2 bank record, and a
// VST2 gets the chunk out of a VST3 state.
juce::MemoryBlock stateForFormat (const juce::MemoryBlock& saved, HostedPlugin& target, juce::int32 uniqueId);
} // namespace qvhost

namespace qvhost
{
// The VST2 effect record's unique ID and version (0 for other formats).
juce::int32 vst2UniqueId (HostedPlugin& plugin);
juce::int32 vst2EffectVersion (HostedPlugin& plugin);

// A VST2 plug-in's dispatcher, called directly (0 for other formats).
juce::int64 vst2Dispatch (HostedPlugin& plugin, int opcode, int index = 0, juce::int64 value = 0,
                          void* ptr = nullptr, float opt = 0.0f);

// One call of the host callback by a VST2 plug-in, as the harness recorded it.
struct Vst2HostCall
{
    int opcode;
    int index;
    juce::int64 value;
    float opt;
};

// Every call the plug-in has made of its host since it was loaded, oldest first, except the time
// queries of each block (empty for other formats).
std::vector<Vst2HostCall> vst2HostCalls (HostedPlugin& plugin);
}
