#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// One row of the parameter table as the host sees it: a float parameter over 0..N, continuous or in
// steps of 1, with the framework's default number text. It differs from the framework's own float
// parameter in one thing: a value that is not a finite number (a host's setParameter (NaN)) is ignored
// and the parameter keeps what it had, so nothing non-finite reaches the engine or the saved state.
class QvHostParameter final : public juce::RangedAudioParameter
{
public:
    QvHostParameter (const juce::ParameterID& id, const juce::String& name, juce::NormalisableRange<float> range,
                     float rawDefault, bool automatable, bool meta);

    float getValue() const override;
    void setValue (float normalisedValue) override;
    float getDefaultValue() const override;
    int getNumSteps() const override;
    bool isDiscrete() const override;
    juce::String getText (float normalisedValue, int maximumLength) const override;
    float getValueForText (const juce::String& text) const override;
    const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }

private:
    const juce::NormalisableRange<float> range;
    const float rawDefault;
    const int decimalPlaces;
    std::atomic<float> rawValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvHostParameter)
};
