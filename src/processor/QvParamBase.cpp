#include "QvParamBase.h"

QvParamBase::QvParamBase() = default;

QvParamBase::~QvParamBase()
{
    parameterState.reset();
}

void QvParamBase::createParameters()
{
    jassert (parameterState != nullptr && table != nullptr);
    paramIdList.clear();

    for (int i = 0; i < QvParamTable::numParams; ++i)
    {
        const auto& id = table->paramIds[i];
        const auto rawDefault = table->getDefault (i);

        // Stepped rows are discrete so that hosts show and automate them in steps.
        auto attributes = juce::AudioProcessorValueTreeStateParameterAttributes()
                              .withMeta (table->isMeta (i))
                              .withAutomatable (table->isAutomatable (i))
                              .withDiscrete (table->isStepped (i));

        parameterState->createAndAddParameter (std::make_unique<juce::AudioProcessorValueTreeState::Parameter> (
            juce::ParameterID { id, 1 }, table->paramNames[i], table->getRange (i), rawDefault, attributes));

        parameterState->addParameterListener (id, this);
        paramIdList.add (id);

        // paramsReady is still false, so this only reaches the engine: every receiver hears its default once.
        parameterChanged (id, rawDefault);
    }

    parameterState->state = juce::ValueTree (juce::Identifier ("QV-Tarvex"));
}

float QvParamBase::getParameterValue (int paramIndex) const
{
    if (auto* p = parameterState->getParameter (paramIdList[paramIndex]))
        return p->getValue();

    return 0.0f;
}

float QvParamBase::getDefaultValue (int paramIndex) const
{
    return table->getRange (paramIndex).convertTo0to1 (table->getDefault (paramIndex));
}
