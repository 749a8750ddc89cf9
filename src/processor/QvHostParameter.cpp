#include "QvHostParameter.h"

namespace
{
// The framework's float parameter shows whole numbers for stepped rows and up to seven decimals otherwise.
int decimalPlacesFor (const juce::NormalisableRange<float>& range)
{
    return range.interval > 0.0f ? 0 : 7;
}
} // namespace

QvHostParameter::QvHostParameter (const juce::ParameterID& id, const juce::String& name,
                                  juce::NormalisableRange<float> r, float def, bool automatable, bool meta)
    : juce::RangedAudioParameter (id, name, juce::AudioProcessorParameterWithIDAttributes().withAutomatable (automatable)
                                                                                         .withMeta (meta)),
      range (r), rawDefault (def), decimalPlaces (decimalPlacesFor (r)), rawValue (def)
{
}

float QvHostParameter::getValue() const
{
    return convertTo0to1 (rawValue.load());
}

void QvHostParameter::setValue (float normalisedValue)
{
    if (std::isfinite (normalisedValue))
        rawValue = convertFrom0to1 (normalisedValue);
}

float QvHostParameter::getDefaultValue() const
{
    // Not snapped: a stepped row's default is its own step anyway.
    return range.convertTo0to1 (rawDefault);
}

int QvHostParameter::getNumSteps() const
{
    return juce::RangedAudioParameter::getNumSteps();
}

bool QvHostParameter::isDiscrete() const
{
    // Stepped rows are discrete so that hosts show and automate them in steps.
    return range.interval > 0.0f;
}

juce::String QvHostParameter::getText (float normalisedValue, int maximumLength) const
{
    const juce::String text (convertFrom0to1 (normalisedValue), decimalPlaces);
    return maximumLength > 0 ? text.substring (0, maximumLength) : text;
}

float QvHostParameter::getValueForText (const juce::String& text) const
{
    return convertTo0to1 (text.getFloatValue());
}
