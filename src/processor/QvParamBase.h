#pragma once

#include "QvParamTable.h"

// Owns the parameter state with its undo manager and the parameter table, and offers every operation
// that works on parameters by index: get and set, randomize and clear a section within the user's
// range, initialise all respecting the input and output locks, undo and redo, and the solo/mute
// interlock of the crossover bands. The processor derives from it and implements parameterChanged.
//
// Sets made here go through the parameter state's tree with the undo manager, so they are undoable,
// reach the engine through the listener and are reported to the host. Randomize, clear, initialise,
// undo and redo run on the message thread, and so does the interlock, right after the change that
// triggers it.
class QvParamBase : public juce::AudioProcessorValueTreeState::Listener
{
public:
    enum Section { filterSection = 0, ampSection, mod1Section, mod2Section, fx1Section, fx2Section };

    QvParamBase();
    ~QvParamBase() override;

    // Called on whatever thread changed the parameter; value is raw (0..N).
    void parameterChanged (const juce::String& parameterID, float newValue) override = 0;

    // Creates the 610 parameters in table order, listens to each and announces each default once.
    void createParameters();

    juce::AudioProcessorValueTreeState& getValueTreeState() { return *parameterState; }

    float getParameterValue (int paramIndex) const;
    float getDefaultValue (int paramIndex) const;
    void setParameterValue (int paramIndex, float normalisedValue);
    void setParameterById (const juce::String& id, float normalisedValue);

    void randomizeParameter (int paramIndex, bool reset, float range, float min, float max);
    void randomizeFilterSection (bool reset);
    void randomizeAmpSection (bool reset);
    void randomizeModSection (bool reset, int slot);
    void randomizeFxSection (bool reset, int slot);
    void randomizeSection (bool reset, int section);
    void initialiseAllParameters();

    void undo();
    void redo();
    void beginNewTransaction();

    // The crossover solo/mute interlock, band 0 low, 1 mid, 2 high; message thread only. The listener
    // never runs it: it notes the change (noteXoverSwitchChange, any thread, lock-free) and the message
    // thread runs what is pending (runPendingXoverInterlock). Switch index: solos 0..2, mutes 3..5.
    void applyXoverSolo (int band, bool on);
    void clearXoverSolo (int band, bool muted);
    int xoverSwitchIndex (const juce::String& id) const noexcept;
    bool noteXoverSwitchChange (int switchIndex, float value, bool onMessageThread) noexcept;
    void runPendingXoverInterlock();

    // A restore (host state, preset file, paste) sets exactly the combination of switches it holds,
    // whatever the instance held before: while one runs, on any thread, the interlock neither notes
    // changes nor writes, and what was pending before it is dropped. It answers again from the next
    // solo or mute change on. Lives for the parameter sets of one restore.
    class ScopedRestore
    {
    public:
        explicit ScopedRestore (QvParamBase& b) : base (b) { base.beginRestore(); }
        ~ScopedRestore() { base.endRestore(); }

    private:
        QvParamBase& base;
        JUCE_DECLARE_NON_COPYABLE (ScopedRestore)
    };

    // Keeps the interlock from writing while a text from outside is read that may turn out to be a
    // state (a restore then follows), without dropping what is pending: a text that is refused
    // changes nothing.
    class ScopedInterlockHold
    {
    public:
        explicit ScopedInterlockHold (QvParamBase& b) : base (b) { base.beginInterlockHold(); }
        ~ScopedInterlockHold() { base.endInterlockHold(); }

    private:
        QvParamBase& base;
        JUCE_DECLARE_NON_COPYABLE (ScopedInterlockHold)
    };

    std::unique_ptr<juce::AudioProcessorValueTreeState> parameterState;
    juce::UndoManager undoManager;
    std::unique_ptr<QvParamTable> table;
    juce::StringArray paramIdList;
    std::vector<juce::Identifier> paramIdentifiers;   // paramIdList's IDs, made once for writing states
    bool paramsReady = false;
    juce::HashMap<int, float> rangeEndByIndex;

    const juce::String xoverSoloIds[3] { "xover_low_solo", "xover_mid_solo", "xover_high_solo" };
    const juce::String xoverMuteIds[3] { "xover_low_mute", "xover_mid_mute", "xover_high_mute" };

    // Kept current by the parameter listener, possibly on the audio thread.
    std::atomic<float> randomRange[6] { { 1.0f }, { 1.0f }, { 1.0f }, { 1.0f }, { 1.0f }, { 1.0f } };
    std::atomic<bool> randomizeModDepths { false };
    std::atomic<bool> randomizeFxType { false };
    std::atomic<bool> inLock { false };
    std::atomic<bool> outLock { false };

    juce::Random randomizer;

    // Commands to the editor's envelope pages: 0/1 randomize/initialise MOD1, 2/3 MOD2; -1 idle.
    juce::Value mpEnvRequestValue;

private:
    static constexpr int numXoverSwitches = 6;
    struct XoverSwitches
    {
        bool on[numXoverSwitches] {};
        bool setLater[numXoverSwitches] {};   // changed after the change a row answers: the row leaves it
        juce::uint32 seenStamp[numXoverSwitches] {}; // each switch's last change as the row read it
    };

    void beginInterlockHold();
    void endInterlockHold() noexcept;
    void beginRestore();
    void endRestore();
    void dropPendingXoverRows() noexcept;
    bool beginInterlockWrite() noexcept;
    void endInterlockWrite() noexcept;

    XoverSwitches readXoverSwitches() const;
    static void runXoverRow (XoverSwitches& switches, int switchIndex, int depth);
    juce::ValueTree xoverSwitchNode (int switchIndex) const;

    // The parameter's node in the parameter state's tree; message thread only.
    juce::ValueTree parameterNode (int paramIndex);

    // The parameter of that index (null outside the table), without a search by ID.
    juce::RangedAudioParameter* parameterAt (int paramIndex) const noexcept;
    void recordXoverSwitch (int switchIndex);
    void writeXoverSwitches (const XoverSwitches& target, int triggerIndex);
    void runXoverSwitchRow (int switchIndex, bool on);

    juce::AudioProcessorParameter* xoverSwitchParams[numXoverSwitches] {};
    std::atomic<bool> knownXoverSwitch[numXoverSwitches] {};   // as the listener last heard them
    std::atomic<juce::uint32> pendingXoverStamp[numXoverSwitches] {};   // 0: nothing pending
    std::atomic<juce::uint32> lastXoverChangeStamp[numXoverSwitches] {};
    std::atomic<juce::uint32> nextXoverStamp { 1 };
    std::atomic<int> interlockHolds { 0 };     // the interlock does not write while above 0
    std::atomic<int> restoresRunning { 0 };    // changes are part of a restore, not clicks
    std::atomic<bool> interlockWriting { false };   // the message thread is setting the interlock's result
    std::vector<juce::ValueTree> parameterNodes;   // message thread: by index, as last found
    std::vector<juce::RangedAudioParameter*> parametersByIndex;   // the parameter state's, by index
    bool replayingHistory = false;     // message thread: undo or redo is putting values back
    bool writingXoverSwitches = false; // message thread: the interlock is setting its result

    struct Row { int index; float min, max; bool fullRange = false; };
    void randomizeRows (std::initializer_list<Row> rows, bool reset, float range);
    void randomizeStepWalk (bool reset, float range, int base, int startIndex, int sizeIndex,
                            int lockOffset, std::initializer_list<int> stepOffsets, int onOffset);
    int selectedChoice (int paramIndex, float scale, int maxChoice) const;

    JUCE_DECLARE_NON_COPYABLE (QvParamBase)
};
