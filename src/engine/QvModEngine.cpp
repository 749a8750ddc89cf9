/*
 * Runs five modulation units per slot, one of each kind, and writes the selected unit's output
 * into that slot's channel of the modulation buffer, optionally low-passed. buildRoutes maps each
 * parameter ID to a route naming a slot and either the kind selector, the smoothing amount, or a
 * unit and its parameter index, so setParameter dispatches by index. On the audio thread the kind
 * and smoothing target are read from atomics, the smoothing amount ramps in block steps from the
 * ramp clock, and the slot's filter is designed again only when the ramped amount changes. Until
 * prepare succeeds, process only clears the buffer.
 */
#include "QvModEngine.h"

namespace
{
// Negative kinds mark the selector and smoothing routes; kinds 0 and up index a slot's units.
enum : int { kindRoute = -1, smoothingRoute = -2 };

// The parameter suffixes each kind receives, in kind order. The step kinds' lists also hold the IDs
// their units ignore (the step waves' slot-level selector and the step locks): those belong to the
// pages, and the bank must not pass them anywhere else.
std::array<juce::StringArray, QvModEngine::numKinds> kindSuffixes()
{
    // The list index is the kind and matches the unit order the constructor builds: 0 LFO through
    // 4 MPEnv.
    std::array<juce::StringArray, QvModEngine::numKinds> lists;
    lists[0] = { "_lfo_wave", "_lfo_rate", "_lfo_sync", "_lfo_ph" };
    lists[1] = { "_slfo_wave", "_slfo_spd", "_slfo_start", "_slfo_size", "_slfo_stepratemode", "_slfo_swg" };
    lists[2] = { "_sseq_wave", "_sseq_dir", "_sseq_spd", "_sseq_start", "_sseq_size", "_sseq_swg" };
    lists[3] = { "_envf_hp", "_envf_lp", "_envf_atk", "_envf_rel", "_envf_gn", "_envf_lev" };
    lists[4] = { "_mpenv_frate", "_mpenv_srate", "_mpenv_sync" };

    // Sixteen IDs per family are appended, for example "_slfo_w1" to "_slfo_w16".
    for (const auto* family : { "_slfo_w", "_slfo_vl", "_slfo_lk", "_slfo_on", "_slfo_m1_r", "_slfo_m2_r" })
        for (int k = 1; k <= 16; ++k)
            lists[1].add (family + juce::String (k));

    for (const auto* family : { "_sseq_w", "_sseq_vl", "_sseq_lk", "_sseq_on" })
        for (int k = 1; k <= 16; ++k)
            lists[2].add (family + juce::String (k));

    return lists;
}

// The smoothing low-pass for an amount s in (0, 1]: 100 Hz for a small s falling to 2.1 Hz at s = 1.
float smoothingCutoff (float s) noexcept
{
    // The floor on x keeps the curve finite at s = 1, giving 2.1 Hz; at s = 0.5, x^4 = 0.0625
    // gives about 8.2 Hz.
    const auto x = std::max (1.0f - s, 0.0001f);
    return 2.1f + 97.9f * (x * x * x * x);
}
} // namespace

QvModEngine::QvModEngine()
{
    for (int s = 0; s < numSlots; ++s)
    {
        auto& slot = slots[(size_t) s];
        slot.units[0] = std::make_unique<QvMod_LFO> (s);
        slot.units[1] = std::make_unique<QvMod_StepLFO> (s);
        slot.units[2] = std::make_unique<QvMod_StepSEQ> (s);
        slot.units[3] = std::make_unique<QvMod_EnvF> (s);
        slot.units[4] = std::make_unique<QvMod_MPEnv> (s);
        slot.smoothingOn = false;
        slot.smoothingFilter.reset();
        // A placeholder length; prepare sets the real one from the sample rate.
        slot.smoothingValue.reset (4);
    }

    buildRoutes();
}

QvModEngine::~QvModEngine() = default;

void QvModEngine::buildRoutes()
{
    const auto suffixes = kindSuffixes();

    // parameterIds and routes grow together, so an ID's index in parameterIds is its route's
    // index.
    const auto add = [this] (const juce::String& id, Route route)
    {
        parameterIds.add (id);
        routes.push_back (route);
    };

    for (int s = 0; s < numSlots; ++s)
    {
        const auto prefix = "m" + juce::String (s + 1);
        add (prefix + "_typ", { s, kindRoute, -1 });
        add (prefix + "_smth", { s, smoothingRoute, -1 });

        // An ID of the kind's list that its unit does not take keeps the unit index -1 and is ignored.
        for (int kind = 0; kind < numKinds; ++kind)
            for (const auto& suffix : suffixes[(size_t) kind])
                add (prefix + suffix, { s, kind, slots[(size_t) s].units[(size_t) kind]->getIdList().indexOf (prefix + suffix) });
    }
}

void QvModEngine::prepare (const juce::dsp::ProcessSpec& spec)
{
    processSpec = spec;

    for (auto& slot : slots)
        for (auto& unit : slot.units)
            unit->prepare (spec);

    for (auto& slot : slots)
    {
        // The ramp length counts blocks, since process moves it on by block steps: 48 kHz gives
        // floor (4.8) = 4.
        slot.smoothingValue.reset ((int) std::floor (spec.sampleRate * 0.0001));
        // Starts at the target, so no ramp runs right after prepare.
        slot.smoothingValue.setCurrentAndTargetValue (slot.smoothingTarget.load (std::memory_order_relaxed));
        // Makes the comparison in applySmoothing differ for any amount but -1, so the filter is
        // designed for the new sample rate.
        slot.appliedSmoothing = -1.0f;
        applySmoothing (slot);
    }

    // process refuses to render until both the rate and the block size are positive.
    prepared = spec.sampleRate > 0.0 && spec.maximumBlockSize > 0;
    reset();
}

void QvModEngine::reset()
{
    for (auto& slot : slots)
        slot.smoothingFilter.reset();

    for (auto& slot : slots)
        for (auto& unit : slot.units)
            unit->reset();
}

void QvModEngine::setParameter (int localIndex, float value) noexcept
{
    // Also drops unknown IDs, which parameterChanged turns into index -1.
    if (localIndex < 0 || localIndex >= (int) routes.size())
        return;

    const auto route = routes[(size_t) localIndex];
    auto& slot = slots[(size_t) route.slot];

    switch (route.kind)
    {
        // The value is truncated here and only clamped to a valid kind in process.
        case kindRoute:      slot.selectedKind.store ((int) value); break;
        case smoothingRoute: slot.smoothingTarget.store (value); break;
        default:             slot.units[(size_t) route.kind]->setParameter (route.unitIndex, value); break;
    }
}

void QvModEngine::parameterChanged (const juce::String& id, float value)
{
    setParameter (parameterIds.indexOf (id), value);
}

void QvModEngine::applySmoothing (Slot& slot) noexcept
{
    const auto s = slot.smoothingValue.getCurrentValue();

    // Exact equality: the filter is redesigned on every block while the amount is ramping and not
    // at all once it settles.
    if (s == slot.appliedSmoothing)
        return;

    slot.appliedSmoothing = s;

    // An amount of 0 switches the filter off, so the slot's output passes unfiltered.
    if (s == 0.0f || processSpec.sampleRate <= 0.0)
    {
        slot.smoothingOn = false;
        return;
    }

    // The cutoff is capped at 0.45 x rate to stay below Nyquist, for example 90 Hz at a rate of
    // 200 Hz.
    const auto cutoff = juce::jmin ((double) smoothingCutoff (s), processSpec.sampleRate * 0.45);
    slot.smoothingFilter.design (processSpec.sampleRate, cutoff);
    slot.smoothingOn = true;
}

void QvModEngine::process (juce::AudioBuffer<float>& modSourceBuffer, const juce::dsp::ProcessContextReplacing<float>& audio,
                           float ppqPosition, bool isPlaying, int numSamples) noexcept
{
    // A buffer with fewer channels than slots is left unwritten.
    if (modSourceBuffer.getNumChannels() < numSlots || numSamples <= 0)
        return;

    numSamples = juce::jmin (numSamples, modSourceBuffer.getNumSamples());

    if (! prepared)
    {
        modSourceBuffer.clear (0, numSamples);
        return;
    }

    // For example, a 4096-sample block gives 8 steps and a 256-sample block gives 1.
    const auto rampSteps = rampClock.stepsFor (numSamples);

    for (auto& slot : slots)
    {
        slot.smoothingValue.setTargetValue (slot.smoothingTarget.load (std::memory_order_relaxed));

        if (slot.smoothingValue.isSmoothing())
            nextBlockValue (slot.smoothingValue, rampSteps);

        applySmoothing (slot);
    }

    // The units are sized for the prepared block; a longer block (never handed by the engine) repeats
    // the last value rather than overrun them.
    const auto rendered = juce::jmin (numSamples, (int) processSpec.maximumBlockSize);

    for (int s = 0; s < numSlots; ++s)
    {
        auto& slot = slots[(size_t) s];
        // Clamped here because setParameter stores the selector unchecked.
        const auto kind = juce::jlimit (0, numKinds - 1, slot.selectedKind.load (std::memory_order_relaxed));
        auto* dest = modSourceBuffer.getWritePointer (s);

        slot.units[(size_t) kind]->process (dest, audio, ppqPosition, isPlaying, rendered);

        // rendered is at least 1 because prepared requires a positive block size and numSamples is
        // positive.
        if (rendered < numSamples)
            juce::FloatVectorOperations::fill (dest + rendered, dest[rendered - 1], numSamples - rendered);
    }

    // Smoothing runs after the fill, over the whole block, so the repeated tail is filtered as
    // well.
    for (int s = 0; s < numSlots; ++s)
        if (slots[(size_t) s].smoothingOn)
            slots[(size_t) s].smoothingFilter.process (modSourceBuffer.getWritePointer (s), numSamples);
}

void QvModEngine::setBpm (float bpm)
{
    for (auto& slot : slots)
        for (auto& unit : slot.units)
            unit->setBpm (bpm);
}

void QvModEngine::retrigger()
{
    for (auto& slot : slots)
    {
        // Only the step LFO and step sequencer (kinds 1 and 2) restart; the other units keep their
        // state.
        slot.units[1]->reset();
        slot.units[2]->reset();
    }
}

QvMod_MPEnv* QvModEngine::getMpEnvUnit (int slot)
{
    if (! juce::isPositiveAndBelow (slot, numSlots))
        return nullptr;

    // The unit at index 4 is built as QvMod_MPEnv; the cast yields null for any other type.
    return dynamic_cast<QvMod_MPEnv*> (slots[(size_t) slot].units[4].get());
}

juce::String QvModEngine::getMpEnvStateString (int slot)
{
    if (auto* unit = getMpEnvUnit (slot))
        return unit->getStateString();

    return {};
}

void QvModEngine::setMpEnvStateString (int slot, const juce::String& text)
{
    if (auto* unit = getMpEnvUnit (slot))
        unit->setStateString (text);
}

juce::Value QvModEngine::getModUnitValue (int slot, int kind)
{
    // An out-of-range slot or kind gets a Value built from fallbackValue rather than a unit's.
    if (! juce::isPositiveAndBelow (slot, numSlots) || ! juce::isPositiveAndBelow (kind, numKinds))
        return juce::Value (fallbackValue);

    return slots[(size_t) slot].units[(size_t) kind]->getUnitDisplayValue();
}

juce::Value QvModEngine::getModSlotDisplayValue (int slot)
{
    if (! juce::isPositiveAndBelow (slot, numSlots))
        return juce::Value (fallbackValue);

    // Always the LFO unit's display value, whichever kind the slot has selected.
    return slots[(size_t) slot].units[0]->getDisplayValue();
}
