#pragma once

#include "QvParamTable.h"

// Owns the parameter state with its undo manager and the parameter table, and offers every operation
// that works on parameters by index: get and set, randomize and clear a section within the user's
// range, initialise all respecting the input and output locks, undo and redo, and the solo/mute
// interlock of the crossover bands. The processor derives from it and implements parameterChanged.
//
// Sets made here reach the engine through the listener and are reported to the host; made on the
// message thread they are the user's, and undoable. Randomize, clear, initialise, undo and redo run on
// the message thread, and so does the interlock, right after the change that triggers it.
//
// The undo history holds the user's own edits only: what the editor's controls and these operations
// change on the message thread. A change the host makes (automation on any thread, its own controls, a
// state it loads) is neither an undo step nor part of one; the processor tells the two apart and hands
// the user's changes to noteUserChange before the engine hears them. A step holds, for each parameter
// the user changed, its value before the first change and after the last, and what the step changed of
// the records that the processor keeps beside the parameters (each effect type's remembered controls).
// Undo and redo put the step's parameters back, then the records as they were before or after the step
// (so a control set while another effect type was still selected leaves no trace). A parameter that
// no longer holds the value the step left (for an undo) or the one its undo put back (for a redo) keeps
// the host's value, and so does one the host changed since and a redo would write over, whatever value
// it holds (a two-state switch the host moved back holds the step's value again): undo and redo never
// write over automation, and the history holds no step that only automation made. An undo takes back a
// parameter that holds the value the user left, though the host changed it meanwhile: a host hands a
// plug-in's own edits back with its next block, and one taken before the user's last change may arrive
// after it.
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

    // The same as the user's own change: the host hears the parameter touched around the value (begin,
    // the value, end), as for a control's drag, so that a host that plays its automation lane in touch
    // or latch mode keeps the change. Randomize, clear, initialise, undo and redo set through this, and
    // so does the interlock answering a click. Message thread.
    void setParameterTouched (int paramIndex, float normalisedValue);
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

    // Closes the step the user's latest changes are in (the processor does so 60 ms after the last
    // one): the next change opens a new step. tag names what the step's changes came from (the press of
    // the hand that made them; 0 for none), so that a later step can join it. Message thread.
    void beginNewTransaction (int tag = 0);

    // The step open now, or else the next one to open, goes into the history's last step when it closes,
    // if that one is still the last, was closed with this tag and changed every parameter this one
    // changes: the second click of a double click joins the first. Message thread.
    void joinNextStepTo (int tag) noexcept { joinTag = tag; }

    // Drops the history and the step still open (a new instance, a state the host loaded). Message thread.
    void clearUndoHistory();

    // True while the user's latest changes are in a step not yet closed. Message thread.
    bool hasOpenUndoStep() const noexcept { return openStep.open; }

    // A change the user made on the message thread, before the engine hears it: raw is the new value in
    // the parameter's own range.
    void noteUserChange (int paramIndex, float raw);

    // Any change, on whatever thread: the value the next user change starts from.
    void noteParameterValue (int paramIndex, float raw) noexcept;

    // A change that is not the user's (the host's, on whatever thread), but for undo and redo putting
    // values back: undo and redo leave that parameter alone in every step made before it.
    void noteHostChange (int paramIndex) noexcept;

    // The effect-type parameters of the two slots.
    static constexpr int fxTypeIndices[2] { 568, 579 };

    // The crossover solo/mute interlock, band 0 low, 1 mid, 2 high; message thread only. The listener
    // never runs it: it notes the change (noteXoverSwitchChange, any thread, lock-free) and the message
    // thread runs what is pending (runPendingXoverInterlock). Switch index: solos 0..2, mutes 3..5.
    void applyXoverSolo (int band, bool on);
    void clearXoverSolo (int band, bool muted);
    int xoverSwitchIndex (const juce::String& id) const noexcept;
    // fromUser: the change is the user's, so the switches the interlock sets for it join the user's step.
    bool noteXoverSwitchChange (int switchIndex, float value, bool onMessageThread, bool fromUser = true) noexcept;
    void runPendingXoverInterlock();

    // True while the interlock sets its result for a change of the user's (message thread).
    bool isWritingUserInterlock() const noexcept { return writingXoverSwitches && interlockForUser; }
    bool isWritingInterlock() const noexcept { return writingXoverSwitches; }
    bool isReplayingHistory() const noexcept { return replayingHistory; }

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

    // Holds the user's steps; the parameter state is given none, since it would write every change the
    // host makes into the history.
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

protected:
    // The records kept beside the parameters that undo and redo put back, as one list of values (none
    // here; the processor keeps each effect type's remembered controls).
    virtual std::vector<float> readKeptRecords() const { return {}; }
    virtual void writeKeptRecord (int /*position*/, float /*value*/) {}

private:
    class HistoryStep;
    friend class HistoryStep;

    struct Edit
    {
        int index;
        float before, after;           // raw
        juce::uint32 hostChanges = 0;  // the parameter's count of host changes at the user's last change
    };

    // Puts a step's parameters at their values before (undo) or after it; one the host changed since
    // keeps the host's value (see the top of this file). A parameter put back counts the host's changes
    // from then on.
    void replayEdits (std::vector<Edit>& edits, bool toBefore);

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

    // The parameter of that index (null outside the table), without a search by ID.
    juce::RangedAudioParameter* parameterAt (int paramIndex) const noexcept;

    // setParameterValue, inside a touch when `touched`.
    void setParameter (int paramIndex, float normalisedValue, bool touched);

    // Sets a parameter to a normalised value and tells the host, inside a touch when `touched`.
    static void writeParameter (juce::AudioProcessorParameter& param, float normalisedValue, bool touched);
    void writeXoverSwitches (const XoverSwitches& target);
    void runXoverSwitchRow (int switchIndex, bool on);

    juce::AudioProcessorParameter* xoverSwitchParams[numXoverSwitches] {};
    std::atomic<bool> knownXoverSwitch[numXoverSwitches] {};   // as the listener last heard them
    std::atomic<juce::uint32> pendingXoverStamp[numXoverSwitches] {};   // 0: nothing pending
    std::atomic<bool> pendingXoverFromUser[numXoverSwitches] {};
    std::atomic<juce::uint32> lastXoverChangeStamp[numXoverSwitches] {};
    std::atomic<juce::uint32> nextXoverStamp { 1 };
    std::atomic<int> interlockHolds { 0 };     // the interlock does not write while above 0
    std::atomic<int> restoresRunning { 0 };    // changes are part of a restore, not clicks
    std::atomic<bool> interlockWriting { false };   // the message thread is setting the interlock's result
    std::vector<juce::RangedAudioParameter*> parametersByIndex;   // the parameter state's, by index
    bool replayingHistory = false;     // message thread: undo or redo is putting values back
    int lastStepTag = 0;               // message thread: the tag of the history's last step while it is the last
    std::vector<int> lastStepParams;   // message thread: what that step changed, by parameter index
    int joinTag = 0;                   // message thread: see joinNextStepTo
    bool writingXoverSwitches = false; // message thread: the interlock is setting its result
    bool interlockForUser = false;     // message thread: ... for a change of the user's

    // Each parameter's last raw value as the listener heard it, on any thread.
    std::unique_ptr<std::atomic<float>[]> lastRawValues;

    // How often the host has changed each parameter, counted on any thread.
    std::unique_ptr<std::atomic<juce::uint32>[]> hostChangeCounts;

    // The step the user's latest changes are in (message thread): by parameter, the value before the
    // first change (NaN: untouched) and after the last with the host's count of changes then, and the
    // kept records when it opened.
    struct OpenStep
    {
        bool open = false;
        std::vector<int> touched;
        std::vector<float> before, after;
        std::vector<juce::uint32> hostChangesAfter;
        std::vector<float> recordsBefore;
    } openStep;

    struct Row { int index; float min, max; bool fullRange = false; };
    void randomizeRows (std::initializer_list<Row> rows, bool reset, float range);
    void randomizeStepWalk (bool reset, float range, int base, int startIndex, int sizeIndex,
                            int lockOffset, std::initializer_list<int> stepOffsets, int onOffset);
    int selectedChoice (int paramIndex, float scale, int maxChoice) const;

    JUCE_DECLARE_NON_COPYABLE (QvParamBase)
};
