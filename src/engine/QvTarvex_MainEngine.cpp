#include "QvTarvex_MainEngine.h"

QvTarvex_MainEngine::QvTarvex_MainEngine()
{
    initialise();
}

QvTarvex_MainEngine::~QvTarvex_MainEngine() = default;

void QvTarvex_MainEngine::initialise()
{
    processSpec = { 1000.0, 10, 2 };
}

void QvTarvex_MainEngine::prepare (const juce::dsp::ProcessSpec& spec)
{
    processSpec = spec;
    prepared = true;
    setLatencySamples (0);
}

void QvTarvex_MainEngine::reset() {}

void QvTarvex_MainEngine::process (const juce::dsp::ProcessContextReplacing<float>& context, juce::AudioBuffer<float>& capture)
{
    if (! prepared)
        return;

    auto& block = context.getOutputBlock();
    const auto numSamples = (int) block.getNumSamples();
    const auto channels = juce::jmin ((int) block.getNumChannels(), 2);

    for (int ch = 0; ch < channels; ++ch)
    {
        capture.copyFrom (ch, 0, block.getChannelPointer ((size_t) ch), numSamples);
        capture.copyFrom (ch + 2, 0, block.getChannelPointer ((size_t) ch), numSamples);
    }
}

void QvTarvex_MainEngine::parameterChanged (const juce::String&, float) {}

juce::Value QvTarvex_MainEngine::getModUnitValue (int, int)
{
    return juce::Value (fallbackValue);
}

juce::Value QvTarvex_MainEngine::getModSlotDisplayValue (int)
{
    return juce::Value (fallbackValue);
}

juce::String QvTarvex_MainEngine::getMpEnvTableString (int) const
{
    return {};
}

void QvTarvex_MainEngine::setMpEnvTableString (int, const juce::String&) {}
