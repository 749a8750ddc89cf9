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

// The fade after prepare counts blocks: a block beyond 512 samples takes the steps of 512-sample blocks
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

void copyInto (juce::AudioBuffer<float>& dest, const juce::dsp::AudioBlock<float>& block, int numSamples) noexcept
{
    for (int ch = 0; ch < (int) block.getNumChannels(); ++ch)
        dest.copyFrom (ch, 0, block.getChannelPointer ((size_t) ch), numSamples);
}

void resetFilters (FxFilterPair& tone, FxFilterPair& shelf, FxFilterBank& bank) noexcept
{
    for (auto* filters : { &tone, &shelf })
        for (auto& filter : *filters)
            filter.reset();

    for (auto& filter : bank)
        filter.reset();
}

// The unit-control bits of a set of pending controls (the knobs and buttons).
constexpr juce::uint32 unitControlBits = ((1u << QvFxLib_FxSlotUnit::numControls) - 1u) & ~((1u << QvFxLib_FxSlotUnit::k1) - 1u);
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

    for (auto& l : lanes)
    {
        for (auto* gain : { &l.unitGainA, &l.unitGainB })
            gain->setRampDurationSeconds (0.01);

        for (auto* ramp : { &l.wetMix, &l.dryMix })
            ramp->reset (22);
    }

    currentType = wantedType = 0;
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

    // The first memory holds one line per lane, each as long as the longest view, so the two units of a
    // crossfade (two delays among them) never write into each other's line. Only the reverse delay uses
    // the second memory, and a crossfade never runs a type against itself: one line is enough there.
    const auto laneSamplesA = juce::jmax (1, memorySamples (fs, secondsA));

    for (auto* memory : { &delayMemoryA, &delayMemoryB })
    {
        const auto samples = memory == &delayMemoryA ? 2 * laneSamplesA : juce::jmax (1, memorySamples (fs, secondsB));

        if (memory->getNumSamples() != samples || memory->getNumChannels() != channels)
        {
            memory->setSize (channels, samples);
            memory->clear();
        }
    }

    for (size_t l = 0; l < lanes.size(); ++l)
        for (int ch = 0; ch < 2; ++ch)
            lanes[l].memoryA[(size_t) ch] = ch < channels ? delayMemoryA.getWritePointer (ch) + (int) l * laneSamplesA : nullptr;

    for (auto& unit : units)
        bindToLane (*unit, 0);
}

void QvFxLib_FxSlotUnit::bindToLane (qvFx_FxUnitBase& unit, int laneIndex) noexcept
{
    const auto needs = unit.getMemoryNeeds();

    if (needs.secondsA <= 0.0 && needs.secondsB <= 0.0)
        return;

    FxSharedMemory memory;
    memory.numChannels = delayMemoryA.getNumChannels();

    if (needs.secondsA > 0.0)
    {
        memory.lineA = lanes[(size_t) laneIndex].memoryA.data();
        memory.samplesA = memorySamples (spec.sampleRate, needs.secondsA);
    }

    if (needs.secondsB > 0.0)
    {
        memory.lineB = delayMemoryB.getArrayOfWritePointers();
        memory.samplesB = memorySamples (spec.sampleRate, needs.secondsB);
    }

    unit.useSharedMemory (memory);
}

void QvFxLib_FxSlotUnit::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;

    if (! (spec.sampleRate > 0.0))
        spec.sampleRate = 44100.0;

    const auto fs = spec.sampleRate;
    const auto maxBlock = spec.maximumBlockSize > 0 ? (int) spec.maximumBlockSize : 1024;

    bindSharedMemory();
    outgoingAudio.setSize (2, maxBlock);
    powerFadeInput.setSize (2, maxBlock);

    for (auto& l : lanes)
    {
        l.dryBuffer.setSize (2, maxBlock);

        for (auto* gain : { &l.unitGainA, &l.unitGainB })
        {
            gain->prepare ({ fs, (juce::uint32) maxBlock, spec.numChannels });
            gain->setRampDurationSeconds (0.01);
            gain->reset();
        }

        l.wetMix.reset (stepsFor (fs, 0.005));
        l.dryMix.reset (stepsFor (fs, 0.005));

        // Starting coefficients only: every unit sets those it uses before it runs them.
        l.toneFilterPair[0].setFirstOrderHighPass (fs, 60.0f);
        l.toneFilterPair[1].setFirstOrderLowPass (fs, 16000.0f);
        l.shelfPair[0].setLowShelf (fs, 800.0f, 0.71f, 1.0f);
        l.shelfPair[1].setHighShelf (fs, 660.0f, 0.71f, 1.0f);

        for (size_t i = 0; i < l.filterBank.size(); ++i)
        {
            if (i < 2)
                l.filterBank[i].setFirstOrderHighPass (fs, 30.0f);
            else
                l.filterBank[i].setFirstOrderLowPass (fs, 16000.0f);
        }
    }

    typeFade.reset (stepsFor (fs, 0.001));
    onOffRamp.reset (stepsFor (fs, 0.0003));

    for (auto& unit : units)
    {
        unit->prepare (spec);
        unit->clearDelayMemory();
    }

    // A crossfade under way ends: the units start again on the first lane, the last type asked for
    // among them.
    lane = 0;
    outgoingType = -1;

    if (wantedType != currentType)
    {
        currentType = wantedType;
        typeChangePending = true;
        forwardedControls = 0;
    }

    reset();
    startTypeFade();
    isPrepared = true;
}

void QvFxLib_FxSlotUnit::reset()
{
    for (auto& l : lanes)
    {
        resetFilters (l.toneFilterPair, l.shelfPair, l.filterBank);
        l.dryBuffer.clear();
    }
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
    // After prepare the unit fades in from silence on both sides.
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

    if (pending == 0 && heldControls == 0)
        return;

    receivedControls |= pending;
    const auto has = [pending] (int control) { return (pending & (1u << control)) != 0; };

    if (has (on))
    {
        isOn = controls[on].load (std::memory_order_relaxed) > 0.0f;
        onOffRamp.setTargetValue (isOn ? 1.0f : 0.0f);
        resetWhenOff = true;
    }

    // The type takes effect at the start of the block (takeWantedType); a state load sends every value
    // again, and only a different type changes anything.
    if (has (type))
        wantedType = typeFromValue (controls[type].load (std::memory_order_relaxed));

    if (has (mix))
    {
        const auto value = controls[mix].load (std::memory_order_relaxed);

        for (auto& l : lanes)
        {
            l.wetMix.setTargetValue (value);
            l.dryMix.setTargetValue (1.0f - value);
        }
    }

    // Knobs and buttons belong to the type asked for: while it waits for a crossfade to end they wait
    // with it (it hears them all when it starts), and reach the current unit if it is asked for again.
    heldControls |= pending & unitControlBits;

    if (wantedType != currentType)
        return;

    for (auto control : { b1, b2, b3, b4, k1, k2, k3, k4 })
        if ((heldControls & (1u << control)) != 0)
            forwardControl (control);

    heldControls = 0;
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

    heldControls = 0;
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

    if (outgoingType >= 0)
        units[(size_t) outgoingType]->clearDelayMemory();

    // The bank's filters sit in the units' feedback loops: what they hold would come round again.
    for (auto& l : lanes)
        for (auto& filter : l.filterBank)
            filter.reset();
}

void QvFxLib_FxSlotUnit::takeWantedType (bool crossfade) noexcept
{
    if (wantedType == currentType)
        return;

    // Not started yet (before the first block): the type is simply another one.
    if (typeChangePending)
    {
        currentType = wantedType;
        forwardedControls = 0;
        return;
    }

    if (! crossfade)
    {
        currentType = wantedType;
        typeChangePending = true;
        forwardedControls = 0;
        return;
    }

    // A crossfade under way ends first.
    if (outgoingType >= 0)
        return;

    // The new unit starts on the other lane with the mix ramps where they stand. A fade after prepare
    // still under way holds where it stands on the outgoing unit, and the crossfade takes over from it.
    outgoingFadeBefore = fadeBefore;
    outgoingFadeAfter = fadeAfter;
    const auto next = 1 - lane;
    lanes[(size_t) next].wetMix = lanes[(size_t) lane].wetMix;
    outgoingType = currentType;
    lane = next;
    currentType = wantedType;
    typeChangePending = true;
    forwardedControls = 0;
    typeFade.setCurrentAndTargetValue (0.0f);
    typeFade.setTargetValue (1.0f);
}

void QvFxLib_FxSlotUnit::endCrossfade() noexcept
{
    outgoingType = -1;
    typeFade.setCurrentAndTargetValue (1.0f);
    fadeBefore = fadeAfter = 1.0f;
}

void QvFxLib_FxSlotUnit::startPendingType (qvFx_FxUnitBase& unit) noexcept
{
    typeChangePending = false;
    auto& l = lanes[(size_t) lane];
    resetFilters (l.toneFilterPair, l.shelfPair, l.filterBank);
    // The delays move only the wet mix ramp: the dry one takes up where the mix stands.
    l.dryMix.followComplementOf (l.wetMix);
    bindToLane (unit, lane);
    unit.clearDelayMemory();
    sendControlsTo (unit);
    unit.reset();
}

void QvFxLib_FxSlotUnit::runUnit (qvFx_FxUnitBase& unit, Lane& on, juce::dsp::AudioBlock<float> block,
                                  int numSamples, int rampSteps) noexcept
{
    const auto dry = juce::dsp::AudioBlock<float> (on.dryBuffer).getSubsetChannelBlock (0, block.getNumChannels())
                                                                .getSubBlock (0, (size_t) numSamples);
    // The mix ramp moves per sample in the unit's final mix only; a step taken here as well would skip a
    // value of the crossfade at every block boundary.
    FxSlotResources resources { on.unitGainA, on.unitGainB, on.wetMix, on.dryMix, on.toneFilterPair, on.shelfPair,
                                on.filterBank, dry, on.wetMix.getCurrentValue() };
    unit.setBlockRampSteps (rampSteps);
    unit.process (juce::dsp::ProcessContextReplacing<float> (block), resources);
}

void QvFxLib_FxSlotUnit::crossfadeFromOutgoing (const juce::dsp::AudioBlock<float>& block, int numSamples, int rampSteps) noexcept
{
    // The fade's two steps a block, heard per sample on an S-shaped course: the two whole outputs, each
    // with its dry part, cross without a corner at either end.
    const auto span = nextBlockSpan (typeFade, 2 * rampSteps);
    const auto channels = (int) block.getNumChannels();

    for (int i = 0; i < numSamples; ++i)
    {
        const auto p = span.at (i, numSamples);
        const auto g = p * p * (3.0f - 2.0f * p);

        for (int ch = 0; ch < channels; ++ch)
        {
            auto* y = block.getChannelPointer ((size_t) ch);
            const auto old = outgoingAudio.getSample (ch, i);
            y[i] = old + g * (y[i] - old);
        }
    }

    if (! typeFade.isSmoothing())
        outgoingType = -1;
}

void QvFxLib_FxSlotUnit::process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    if (! isPrepared)
        return;

    const auto& hostBlock = context.getOutputBlock();
    const auto n = juce::jmin ((int) hostBlock.getNumSamples(), outgoingAudio.getNumSamples());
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

        // The slot is out of the signal: a crossfade under way ends, a type chosen meanwhile is made
        // ready at once, and the signal passing by is not faded for it (the power ramp brings the new
        // unit in when the slot is switched on).
        endCrossfade();
        takeWantedType (false);

        if (typeChangePending)
            startPendingType (*units[(size_t) currentType]);

        return;
    }

    takeWantedType (true);
    const auto crossfading = outgoingType >= 0;

    // The power ramp crossfades between the slot's output and its unprocessed input, so that switching
    // the slot on or off never dips the signal and the bypassed signal takes over where the fade ends.
    const auto powerRamping = onOffRamp.isSmoothing();

    if (powerRamping)
        copyInto (powerFadeInput, block, n);

    copyInto (lanes[(size_t) lane].dryBuffer, block, n);
    auto& unit = *units[(size_t) currentType];

    if (typeChangePending)
        startPendingType (unit);

    if (crossfading)
    {
        // The outgoing unit runs on to the end of the crossfade on its own lane and copy of the block.
        auto& other = lanes[(size_t) (1 - lane)];
        copyInto (other.dryBuffer, block, n);
        copyInto (outgoingAudio, block, n);
        const auto outgoing = juce::dsp::AudioBlock<float> (outgoingAudio).getSubsetChannelBlock (0, (size_t) channels)
                                                                           .getSubBlock (0, (size_t) n);

        if (outgoingFadeBefore != 1.0f)
            outgoing.multiplyBy (outgoingFadeBefore);

        runUnit (*units[(size_t) outgoingType], other, outgoing, n, rampSteps);

        if (outgoingFadeAfter != 1.0f)
            outgoing.multiplyBy (outgoingFadeAfter);
    }
    else
    {
        applyFadeStep (typeFade, fadeBefore, block, rampSteps);
    }

    runUnit (unit, lanes[(size_t) lane], block, n, rampSteps);

    if (crossfading)
        crossfadeFromOutgoing (block, n, rampSteps);

    if (powerRamping)
    {
        const auto processed = nextBlockSpan (onOffRamp, rampSteps);
        const auto passed = processed.mapped ([] (float x) { return 1.0f - x; });
        processed.multiply (block);

        for (int ch = 0; ch < channels; ++ch)
            passed.addProduct (block.getChannelPointer ((size_t) ch), powerFadeInput.getReadPointer (ch), n);
    }

    if (! crossfading)
        applyFadeStep (typeFade, fadeAfter, block, rampSteps);
}
