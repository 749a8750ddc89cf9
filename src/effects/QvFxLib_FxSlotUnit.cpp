#include "QvFxLib_FxSlotUnit.h"
#include "FxUnitFactory.h"

namespace
{
int stepsFor (double rate, double seconds) noexcept
{
    return (int) std::floor (rate * seconds);
}

int memorySamples (double rate, double seconds) noexcept
{
    return seconds > 0.0 ? (int) (rate * seconds) + 1 : 0;
}

// The type-change fade counts blocks: a block beyond 512 samples takes the steps of 512-sample blocks
// (BlockRamp.h). It scales the block twice, before and after the unit, each time moving sample by sample
// from the value that side reached in the last block (applied) to the ramp's next step.
void applyFadeStep (juce::SmoothedValue<float>& ramp, float& applied, const juce::dsp::AudioBlock<float>& block, int steps) noexcept
{
    if (! ramp.isSmoothing())
    {
        applied = ramp.getCurrentValue();
        return;
    }

    auto span = nextBlockSpan (ramp, steps);
    span.start = applied;
    span.multiply (block);
    applied = span.end;
}
} // namespace

QvFxLib_FxSlotUnit::QvFxLib_FxSlotUnit (int index) : slotIndex (index)
{
    initialise();
    buildUnits();
}

QvFxLib_FxSlotUnit::~QvFxLib_FxSlotUnit() = default;

void QvFxLib_FxSlotUnit::initialise()
{
    buildParameterIds();

    for (auto* gain : { &unitGainA, &unitGainB })
        gain->setRampDurationSeconds (0.01);

    for (auto* ramp : { &wetMix, &dryMix })
        ramp->reset (22);

    currentType = 0;
}

void QvFxLib_FxSlotUnit::buildParameterIds()
{
    idPrefix = slotIndex == 0 ? "fx1_" : "fx2_";
    parameterIds.clear();

    for (auto* suffix : { "on", "typ", "mix", "k1", "k2", "k3", "k4", "b1", "b2", "b3", "b4" })
        parameterIds.add (idPrefix + suffix);
}

void QvFxLib_FxSlotUnit::buildUnits()
{
    for (int t = 0; t < numFxTypes; ++t)
        units[(size_t) t] = createFxUnit (t);
}

qvFx_FxUnitBase* QvFxLib_FxSlotUnit::getUnit (int fxType) const noexcept
{
    return juce::isPositiveAndBelow (fxType, (int) numFxTypes) ? units[(size_t) fxType].get() : nullptr;
}

int QvFxLib_FxSlotUnit::getDelayMemorySamples (int which) const noexcept
{
    return which == 0 ? delayMemoryA.getNumSamples() : delayMemoryB.getNumSamples();
}

void QvFxLib_FxSlotUnit::bindSharedMemory()
{
    const auto fs = spec.sampleRate;
    const auto channels = juce::jlimit (1, 2, (int) spec.numChannels);
    double secondsA = 0.0, secondsB = 0.0;

    for (auto& unit : units)
    {
        const auto needs = unit->getMemoryNeeds();
        secondsA = juce::jmax (secondsA, needs.secondsA);
        secondsB = juce::jmax (secondsB, needs.secondsB);
    }

    // Each unit's view starts at the first sample of the memory; the views overlap, as only one unit
    // runs at a time. The memory is as long as the longest view.
    for (auto* memory : { &delayMemoryA, &delayMemoryB })
    {
        const auto samples = juce::jmax (1, memorySamples (fs, memory == &delayMemoryA ? secondsA : secondsB));

        if (memory->getNumSamples() != samples || memory->getNumChannels() != channels)
        {
            memory->setSize (channels, samples);
            memory->clear();
        }
    }

    for (auto& unit : units)
    {
        const auto needs = unit->getMemoryNeeds();

        if (needs.secondsA <= 0.0 && needs.secondsB <= 0.0)
            continue;

        FxSharedMemory memory;
        memory.numChannels = channels;

        if (needs.secondsA > 0.0)
        {
            memory.lineA = delayMemoryA.getArrayOfWritePointers();
            memory.samplesA = memorySamples (fs, needs.secondsA);
        }

        if (needs.secondsB > 0.0)
        {
            memory.lineB = delayMemoryB.getArrayOfWritePointers();
            memory.samplesB = memorySamples (fs, needs.secondsB);
        }

        unit->useSharedMemory (memory);
    }
}

void QvFxLib_FxSlotUnit::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;

    if (! (spec.sampleRate > 0.0))
        spec.sampleRate = 44100.0;

    const auto fs = spec.sampleRate;
    const auto maxBlock = spec.maximumBlockSize > 0 ? (int) spec.maximumBlockSize : 1024;

    bindSharedMemory();
    dryBuffer.setSize (2, maxBlock);
    powerFadeInput.setSize (2, maxBlock);

    for (auto* gain : { &unitGainA, &unitGainB })
    {
        gain->prepare ({ fs, (juce::uint32) maxBlock, spec.numChannels });
        gain->setRampDurationSeconds (0.01);
        gain->reset();
    }

    wetMix.reset (stepsFor (fs, 0.005));
    dryMix.reset (stepsFor (fs, 0.005));
    typeFade.reset (stepsFor (fs, 0.001));
    onOffRamp.reset (stepsFor (fs, 0.0003));

    // Starting coefficients only: every unit sets those it uses before it runs them.
    toneFilterPair[0].setFirstOrderHighPass (fs, 60.0f);
    toneFilterPair[1].setFirstOrderLowPass (fs, 16000.0f);
    shelfPair[0].setLowShelf (fs, 800.0f, 0.71f, 1.0f);
    shelfPair[1].setHighShelf (fs, 660.0f, 0.71f, 1.0f);

    for (size_t i = 0; i < filterBank.size(); ++i)
    {
        if (i < 2)
            filterBank[i].setFirstOrderHighPass (fs, 30.0f);
        else
            filterBank[i].setFirstOrderLowPass (fs, 16000.0f);
    }

    for (auto& unit : units)
    {
        unit->prepare (spec);
        unit->clearDelayMemory();
    }

    reset();
    startTypeFade();
    isPrepared = true;
}

void QvFxLib_FxSlotUnit::reset()
{
    for (auto* filters : { &toneFilterPair, &shelfPair })
        for (auto& filter : *filters)
            filter.reset();

    for (auto& filter : filterBank)
        filter.reset();

    dryBuffer.clear();
}

void QvFxLib_FxSlotUnit::clearSharedState (int numSamples) noexcept
{
    for (auto* filters : { &toneFilterPair, &shelfPair })
        for (auto& filter : *filters)
            filter.reset();

    for (auto& filter : filterBank)
        filter.reset();

    for (int ch = 0; ch < dryBuffer.getNumChannels(); ++ch)
        dryBuffer.clear (ch, 0, juce::jmin (numSamples, dryBuffer.getNumSamples()));
}

int QvFxLib_FxSlotUnit::typeFromValue (float value) noexcept
{
    return value >= 0.0f ? juce::jmin ((int) value, (int) numFxTypes - 1) : 0;
}

void QvFxLib_FxSlotUnit::parameterChanged (const juce::String& id, float value)
{
    setParameter (parameterIds.indexOf (id), value);
}

void QvFxLib_FxSlotUnit::setParameter (int localIndex, float value) noexcept
{
    if (! juce::isPositiveAndBelow (localIndex, (int) numControls))
        return;

    controls[(size_t) localIndex].store (value, std::memory_order_relaxed);

    if (localIndex == type)
        requestedType.store (typeFromValue (value), std::memory_order_relaxed);
    else if (localIndex == mix)
        paramValuesOf (requestedType.load (std::memory_order_relaxed)).set (FxTypeParamValues::mix, value);
    else if (isUnitControl (localIndex))
        paramValuesOf (requestedType.load (std::memory_order_relaxed))
            .set ((FxTypeParamValues::Field) (FxTypeParamValues::k1 + unitControlOf (localIndex)), value);

    pendingControls.fetch_or (1u << localIndex, std::memory_order_release);
}

void QvFxLib_FxSlotUnit::startTypeFade() noexcept
{
    // The new type fades in from silence on both sides of the unit.
    typeFade.setCurrentAndTargetValue (0.0f);
    typeFade.setTargetValue (1.0f);
    fadeBefore = fadeAfter = 0.0f;
}

void QvFxLib_FxSlotUnit::forwardControl (int control) noexcept
{
    // A state load sends every value again; the unit hears only what differs from what it last heard.
    const auto index = (size_t) unitControlOf (control);
    const auto value = controls[(size_t) control].load (std::memory_order_relaxed);

    if ((forwardedControls & (1u << index)) != 0 && forwardedValues[index] == value)
        return;

    forwardedControls |= 1u << index;
    forwardedValues[index] = value;
    units[(size_t) currentType]->setParameter ((int) index, value);
}

void QvFxLib_FxSlotUnit::applyPendingControls() noexcept
{
    const auto pending = pendingControls.exchange (0, std::memory_order_acquire);

    if (pending == 0)
        return;

    receivedControls |= pending;
    const auto has = [pending] (int control) { return (pending & (1u << control)) != 0; };

    if (has (on))
    {
        isOn = controls[on].load (std::memory_order_relaxed) > 0.0f;
        onOffRamp.setTargetValue (isOn ? 1.0f : 0.0f);
        resetWhenOff = true;
    }

    // A state load sends every value again; only a different type fades and resets.
    if (has (type))
    {
        const auto newType = typeFromValue (controls[type].load (std::memory_order_relaxed));

        if (newType != currentType)
        {
            startTypeFade();
            typeChangePending = true;
            currentType = newType;
            forwardedControls = 0;
        }
    }

    if (has (mix))
    {
        const auto value = controls[mix].load (std::memory_order_relaxed);
        wetMix.setTargetValue (value);
        dryMix.setTargetValue (1.0f - value);
    }

    for (auto control : { b1, b2, b3, b4, k1, k2, k3, k4 })
        if (has (control))
            forwardControl (control);
}

void QvFxLib_FxSlotUnit::sendControlsTo (qvFx_FxUnitBase& unit) noexcept
{
    for (auto control : { b1, b2, b3, b4, k1, k2, k3, k4 })
    {
        if ((receivedControls & (1u << control)) == 0)
            continue;

        const auto index = (size_t) unitControlOf (control);
        forwardedValues[index] = controls[(size_t) control].load (std::memory_order_relaxed);
        forwardedControls |= 1u << index;
        unit.setParameter ((int) index, forwardedValues[index]);
    }
}

void QvFxLib_FxSlotUnit::followTempo() noexcept
{
    auto* head = getPlayHead();

    if (head == nullptr)
        return;

    const auto position = head->getPosition();

    if (! position.hasValue())
        return;

    const auto bpm = position->getBpm();

    if (! bpm.hasValue() || ! (*bpm > 0.0) || ! std::isfinite (*bpm) || (float) *bpm == tempo)
        return;

    tempo = (float) *bpm;

    for (auto& unit : units)
        unit->setBpm (tempo);
}

void QvFxLib_FxSlotUnit::clearDelayBuffers() noexcept
{
    if (! isOn)
        return;

    units[(size_t) currentType]->clearDelayMemory();

    // The bank's filters sit in the units' feedback loops: what they hold would come round again.
    for (auto& filter : filterBank)
        filter.reset();
}

void QvFxLib_FxSlotUnit::process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    if (! isPrepared)
        return;

    const auto& hostBlock = context.getOutputBlock();
    const auto n = juce::jmin ((int) hostBlock.getNumSamples(), dryBuffer.getNumSamples());
    const auto channels = juce::jmin ((int) hostBlock.getNumChannels(), 2);

    if (n <= 0 || channels <= 0)
        return;

    auto block = hostBlock.getSubsetChannelBlock (0, (size_t) channels).getSubBlock (0, (size_t) n);

    followTempo();
    applyPendingControls();
    const auto rampSteps = rampClock.stepsFor (n);

    if (! isOn && ! onOffRamp.isSmoothing())
    {
        if (resetWhenOff)
        {
            resetWhenOff = false;
            units[(size_t) currentType]->reset();
        }

        // The slot is out of the signal: a type chosen meanwhile is made ready at once, and the signal
        // passing by is not faded for it (the power ramp brings the new unit in when the slot is switched on).
        if (typeChangePending)
            startPendingType (*units[(size_t) currentType], n);

        typeFade.setCurrentAndTargetValue (1.0f);
        fadeBefore = fadeAfter = 1.0f;
        return;
    }

    // The power ramp crossfades between the slot's output and its unprocessed input, so that switching
    // the slot on or off never dips the signal and the bypassed signal takes over where the fade ends.
    const auto powerRamping = onOffRamp.isSmoothing();

    if (powerRamping)
        for (int ch = 0; ch < channels; ++ch)
            powerFadeInput.copyFrom (ch, 0, block.getChannelPointer ((size_t) ch), n);

    for (int ch = 0; ch < channels; ++ch)
        dryBuffer.copyFrom (ch, 0, block.getChannelPointer ((size_t) ch), n);

    const auto dry = juce::dsp::AudioBlock<float> (dryBuffer).getSubsetChannelBlock (0, (size_t) channels).getSubBlock (0, (size_t) n);
    // The mix ramp moves per sample in the unit's final mix only; a step taken here as well would skip a
    // value of the crossfade at every block boundary.
    const auto mixNow = wetMix.getCurrentValue();
    applyFadeStep (typeFade, fadeBefore, block, rampSteps);

    auto& unit = *units[(size_t) currentType];

    if (typeChangePending)
        startPendingType (unit, n);

    FxSlotResources resources { unitGainA, unitGainB, wetMix, dryMix, toneFilterPair, shelfPair, filterBank, dry, mixNow };
    unit.setBlockRampSteps (rampSteps);
    unit.process (juce::dsp::ProcessContextReplacing<float> (block), resources);

    if (powerRamping)
    {
        const auto processed = nextBlockSpan (onOffRamp, rampSteps);
        const auto passed = processed.mapped ([] (float x) { return 1.0f - x; });
        processed.multiply (block);

        for (int ch = 0; ch < channels; ++ch)
            passed.addProduct (block.getChannelPointer ((size_t) ch), powerFadeInput.getReadPointer (ch), n);
    }

    applyFadeStep (typeFade, fadeAfter, block, rampSteps);
}

void QvFxLib_FxSlotUnit::startPendingType (qvFx_FxUnitBase& unit, int numSamples) noexcept
{
    typeChangePending = false;
    clearSharedState (numSamples);
    unit.clearDelayMemory();
    sendControlsTo (unit);
    unit.reset();
}
