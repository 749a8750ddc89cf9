#pragma once

#include "QvParamTable.h"

// Owns the parameter state with its undo manager and the parameter table, and offers every operation
// that works on parameters by index: get and set, randomize and clear a section within the user's
// range, initialise all respecting the input and output locks, undo and redo, and the solo/mute
// interlock of the crossover bands. The processor derives from it and implements parameterChanged.
//
// Sets made here go through the parameter state's tree with the undo manager, so they are undoable,
// reach the engine through the listener and are reported to the host. Randomize, clear, initialise,
// undo and redo run on the message thread; the interlock runs on the thread of the triggering change.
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

    void applyXoverSolo (int band, bool on);
    void clearXoverSolo (int band, bool muted);

    std::unique_ptr<juce::AudioProcessorValueTreeState> parameterState;
    juce::UndoManager undoManager;
    std::unique_ptr<QvParamTable> table;
    juce::StringArray paramIdList;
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
    struct Row { int index; float min, max; bool fullRange = false; };
    void randomizeRows (std::initializer_list<Row> rows, bool reset, float range);
    void randomizeStepWalk (bool reset, float range, int base, int startIndex, int sizeIndex,
                            int lockOffset, std::initializer_list<int> stepOffsets, int onOffset);
    int selectedChoice (int paramIndex, float scale, int maxChoice) const;

    JUCE_DECLARE_NON_COPYABLE (QvParamBase)
};
