#pragma once

#include "QvParamTable.h"

// Owns the parameter state with its undo manager and the parameter table, and offers the operations
// that work on parameters by index. The processor derives from it and implements parameterChanged.
class QvParamBase : public juce::AudioProcessorValueTreeState::Listener
{
public:
    QvParamBase();
    ~QvParamBase() override;

    // Called on whatever thread changed the parameter; value is raw (0..N).
    void parameterChanged (const juce::String& parameterID, float newValue) override = 0;

    // Creates the 610 parameters in table order, listens to each and announces each default once.
    void createParameters();

    juce::AudioProcessorValueTreeState& getValueTreeState() { return *parameterState; }

    float getParameterValue (int paramIndex) const;
    float getDefaultValue (int paramIndex) const;

    std::unique_ptr<juce::AudioProcessorValueTreeState> parameterState;
    juce::UndoManager undoManager;
    std::unique_ptr<QvParamTable> table;
    juce::StringArray paramIdList;
    bool paramsReady = false;
    juce::HashMap<int, float> rangeEndByIndex;

    float randomRange[6] = { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f };
    bool randomizeModDepths = false;
    bool randomizeFxType = false;
    bool inLock = false;
    bool outLock = false;

    JUCE_DECLARE_NON_COPYABLE (QvParamBase)
};
