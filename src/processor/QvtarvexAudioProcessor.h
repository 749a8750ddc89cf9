#pragma once

#include "PluginSettingState.h"
#include "HandPress.h"
#include "HostBlockPlayHead.h"
#include "PublishedLatency.h"
#include "QvParamBase.h"
#include "../engine/QvTarvex_MainEngine.h"

// The object the host's wrapper creates. Everything the host sees (buses, latency, tail, programs,
// parameters, state, editor) comes from here; audio and parameter changes go on to the engine.
class QvtarvexAudioProcessor : public juce::AudioProcessor,
                               public QvParamBase,
                               public PluginSettingState,
                               public qv::PublishedLatency,
                               private juce::MultiTimer,
                               private juce::AsyncUpdater
{
public:
    QvtarvexAudioProcessor();
    ~QvtarvexAudioProcessor() override;

    const juce::String getName() const override { return "QV-Tarvex"; }
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    double getTailLengthSeconds() const override { return 1.0; }
    int getPublishedLatency() const noexcept override { return reportedLatency.load(); }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    // Hosts list the single program by name; an empty name shows as a blank entry.
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}

    // The whole state travels as one element: in the host chunk ("VC2!", byte count, the element as
    // one line of UTF-8, a zero byte), in preset files and as clipboard text.
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    void writeStateToXml (juce::XmlElement& xml);
    std::unique_ptr<juce::XmlElement> createStateXml();
    // True when the element was a plug-in state and was restored.
    bool setStateFromXml (const juce::XmlElement* xml);
    juce::String getStateAsXmlString();
    void setStateFromXmlString (const juce::String& text);

    // The host's bypass switch is the plug-in's own "Output Bypass", which crossfades with latency.
    juce::AudioProcessorParameter* getBypassParameter() const override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // Operations for the editor, on the message thread.
    juce::Value getModUnitValue (int slot, int unit) { return engine->getModUnitValue (slot, unit); }
    juce::Value getModSlotValue (int slot) { return engine->getModSlotDisplayValue (slot); }
    QvFxLib_FxSlotUnit* getFxSlotUnit (int index) const { return engine->getFxSlot (index); }
    QvMod_MPEnv* getMpEnvUnit (int slot) const { return engine->getMpEnvUnit (slot); }
    void setModSlotTree (const juce::ValueTree& tree, int slot);
    juce::ValueTree getModSlotTree (int slot) const;

    // Every restored state (host, clipboard, preset file) counts once, and stateRestored tells its
    // listeners on the message thread. An editor hands its envelope pages' trees back only while it has
    // seen the latest restore: a tree it holds from before would undo the one just restored.
    int getRestoreCount() const;
    bool setModSlotTreeUnlessRestored (const juce::ValueTree& tree, int slot, int restoreCountSeen);
    juce::ChangeBroadcaster stateRestored;

    // Set by an open editor: hands its envelope pages over before a state is written on the message
    // thread, so that the state holds the latest drawing. Message thread only.
    std::function<void()> beforeStateIsWritten;
    void setModDepExp (bool on);

    // The user's hand on an open editor (message thread). What one press changes, from the first change
    // it makes to its release, is one undo step however long the hand rests: the press closes the step
    // before it, and its own step closes 60 ms after the release or the last change, whichever is
    // later. The press is known from the framework's mouse source at the first change it makes, or when
    // the editor hears it go down, whichever comes first: a slider may move in its own mouse-down,
    // before the window hears the press. The second click of a double click on the same control joins
    // the first one's step when it changes nothing else. A release the editor never hears (the control
    // pressed went away, the host hid or covered the window) shows in the mouse source or in the system's
    // pointer, which the step's timer watches while the press lasts.
    void editorOpened();
    void handPressed (const qv::HandPress& press);
    void handReleased();
    // The editor goes, perhaps with a press held (the host closed it): the press ends there, and every
    // gesture the editor's controls began and never ended is ended, so that the host's touch ends too.
    // Call once the editor's controls are gone.
    void editorClosed();

    // True once every change so far is in a closed undo step and a new instance's history is cleared:
    // an undo then takes back exactly the last step. Message thread.
    bool isUndoHistorySettled() const;

    // True while a modified mark is on its way to the preset's name. Message thread.
    bool isPresetMarkPending() const;

    // A preset was just written or loaded: the modified mark still on its way from the edits before it
    // does not land on its name. A load calls it on whichever thread it runs.
    void dropPendingPresetMark();

    // Tells the host that the state it saves changed outside the parameters (the exponential-depth
    // switch, the preset name or folder, an envelope page), so that it marks the project as changed:
    // the user's own changes only, never a restore. Message thread.
    void tellHostStateChanged();
    // The saved state outside the parameters as one text, to compare before and after a command.
    juce::String getNonParameterState() const;
    void requestCaptureBlock() { captureRequested.store (true, std::memory_order_release); }
    bool isCaptureBlockReady() const { return ! captureRequested.load (std::memory_order_acquire); }
    const float* getCaptureChannel (int channel) const { return guiCaptureBuffer.getReadPointer (channel); }
    int getCapturedSampleCount() const { return capturedSampleCount; }

    std::unique_ptr<QvTarvex_MainEngine> engine;
    std::atomic<bool> modDepExp { false };

private:
    enum TimerIds { undoGroupTimer = 0, automationPollTimer = 1, presetModifiedTimer = 2, clearUndoTimer = 3 };

    // The controls the processor itself acts on besides forwarding them to the engine.
    enum class OwnControl : juce::int8 { none, xoverSwitch, randomizeModDepths, randomizeFxType, randomRange,
                                         inputLock, outputLock };

    struct ParameterRoute
    {
        OwnControl control = OwnControl::none;
        juce::int8 slot = 0;   // the crossover switch (xoverSwitchIndex), the entry of randomRange
    };

    void buildParameterRoutes();
    int findParameterIndex (const juce::String& id) const;
    void timerCallback (int timerID) override;
    void restartChangeTimers();
    void startPresetModifiedTimerIfIdle();
    std::vector<float> readKeptRecords() const override;
    void writeKeptRecord (int position, float value) override;
    void reportLatency();
    void handleAsyncUpdate() override;
    void processSubBlock (juce::AudioBuffer<float>& buffer, int start, int length);

    // The envelope pages' trees; a state load may write them on a host thread while the editor
    // copies them on the message thread, so both go through instanceFieldsLock.
    juce::ValueTree modSlotTrees[2];
    int restoreCount = 0;

    // The framework hands a listener the parameter's own ID string, whose text every copy shares: the
    // text's address finds the parameter's index without comparing characters on the audio thread.
    std::unordered_map<const void*, int> indexByIdText;
    std::vector<ParameterRoute> ownRoutes;   // by parameter index

    juce::uint32 maxBlockSize = 0;
    int preparedBlockSize = 0;   // the engine's block limit since the last prepare
    juce::AudioBuffer<float> captureBuffer;
    juce::AudioBuffer<float> guiCaptureBuffer;
    std::atomic<bool> captureRequested { true };
    int capturedSampleCount = 0;
    HostBlockPlayHead blockPlayHead;
    bool playHeadHandedOver = false;

    // The engine's latency after the last block; the poll timer hands a change to the host.
    std::atomic<int> engineLatency { 0 };
    std::atomic<int> reportedLatency { 0 };   // what was last handed to the host

    // Set by parameter changes off the message thread (host automation); the poll then starts the
    // preset-modified timer on the message thread, so the audio thread takes no timer lock.
    std::atomic<bool> hostChangePending { false };

    // The hand, message thread: see editorOpened. The press the open step belongs to, while it does.
    void closeUndoStep();
    int openEditors = 0;
    qv::HandPress stepPress;
    bool stepHasPress = false;
    bool stepPressReleased = false;

    // Counts the gestures begun on the message thread and not yet ended, by parameter index (message
    // thread only): a control deleted while pressed leaves its gesture open, which the host would hear as
    // a touch that lasts.
    struct GestureLedger : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int index, bool starting) override;
        std::array<int, QvParamTable::numParams> open {};
    } gestureLedger;

    void endGesturesLeftOpen();

    // Above 0 while a state the host hands over is loaded, on whichever thread: its changes are the host's.
    std::atomic<int> hostRestores { 0 };
    std::atomic<bool> historyClearPending { false };   // a host's load on another thread ended

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvtarvexAudioProcessor)
};
