#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The vocabulary of the 610 host parameters: ID, display name, range, raw default and two flags per
// row. The row number is the parameter's index: the key of every bulk operation (state, randomize,
// clear, initialise) and the order in which a host lists the parameters. Rows are never reordered.
class QvParamTable
{
public:
    static constexpr int numParams = 610;

    QvParamTable();

    juce::NormalisableRange<float> getRange (int paramIndex) const { return ranges[(size_t) paramIndex]; }
    float getRangeEnd (int paramIndex) const { return ranges[(size_t) paramIndex].end; }
    float getDefault (int paramIndex) const { return defaults[(size_t) paramIndex]; }
    bool isStepped (int paramIndex) const { return ranges[(size_t) paramIndex].interval > 0.0f; }
    bool isAutomatable (int paramIndex) const { return ! notAutomatable.contains (paramIndex); }
    bool isMeta (int paramIndex) const { return metaParams.contains (paramIndex); }

    juce::StringArray paramIds;
    juce::StringArray paramNames;
    std::vector<juce::NormalisableRange<float>> ranges;
    std::vector<float> defaults;
    juce::Array<int> notAutomatable;
    juce::Array<int> metaParams;

private:
    void buildRows();
};
