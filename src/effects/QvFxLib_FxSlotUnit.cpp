#include "QvFxLib_FxSlotUnit.h"

QvFxLib_FxSlotUnit::QvFxLib_FxSlotUnit (int index) : slotIndex (index)
{
    const juce::String prefix = slotIndex == 0 ? "fx1_" : "fx2_";

    for (auto* suffix : { "on", "typ", "mix", "k1", "k2", "k3", "k4", "b1", "b2", "b3", "b4" })
        parameterIds.add (prefix + suffix);
}

void QvFxLib_FxSlotUnit::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;

    if (! (spec.sampleRate > 0.0))
        spec.sampleRate = 44100.0;

    prepared = true;
    reset();
}

void QvFxLib_FxSlotUnit::process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    if (! prepared)
        return;

    if (auto* head = getPlayHead())
        if (const auto position = head->getPosition())
            if (const auto bpm = position->getBpm(); bpm.hasValue() && *bpm > 0.0 && (float) *bpm != tempo)
                tempo = (float) *bpm;

    juce::ignoreUnused (context);
}

void QvFxLib_FxSlotUnit::reset() {}

void QvFxLib_FxSlotUnit::parameterChanged (const juce::String& id, float value)
{
    const auto index = parameterIds.indexOf (id);

    if (index >= 0)
        controls[index].store (value, std::memory_order_relaxed);
}

void QvFxLib_FxSlotUnit::clearDelayBuffers() noexcept {}
