#include "QvModEngine.h"

QvModEngine::QvModEngine() = default;

void QvModEngine::prepare (const juce::dsp::ProcessSpec& spec)
{
    processSpec = spec;
    reset();
}

void QvModEngine::reset() noexcept {}

void QvModEngine::setParameter (const juce::String&, float) {}

void QvModEngine::setBpm (float) noexcept {}

void QvModEngine::retrigger() noexcept {}

void QvModEngine::process (juce::AudioBuffer<float>& modSourceBuffer, const juce::dsp::ProcessContextReplacing<float>&,
                           float, bool, int numSamples) noexcept
{
    numSamples = juce::jmin (numSamples, modSourceBuffer.getNumSamples());

    for (int slot = 0; slot < juce::jmin (numSlots, modSourceBuffer.getNumChannels()); ++slot)
        modSourceBuffer.clear (slot, 0, numSamples);
}

QvMod_MPEnv* QvModEngine::getMpEnvUnit (int) const noexcept
{
    return nullptr;
}

juce::String QvModEngine::getMpEnvStateString (int) const
{
    return {};
}

void QvModEngine::setMpEnvStateString (int, const juce::String&) {}

juce::Value QvModEngine::getUnitDisplayValue (int slot, int kind)
{
    if (slot < 0 || slot >= numSlots || kind < 0 || kind >= numKinds)
        return {};

    return juce::Value (displayValues[slot][kind]);
}

juce::Value QvModEngine::getSlotDisplayValue (int slot)
{
    return getUnitDisplayValue (slot, 0);
}
