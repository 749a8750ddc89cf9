#include "QvtarvexAudioProcessor.h"
#include "HostParameterSet.h"
#include "../editor/QvtarvexAudioProcessorEditor.h"

QvtarvexAudioProcessor::QvtarvexAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    engine = std::make_unique<QvTarvex_MainEngine>();

    juce::PluginHostType host;
    engine->holdTransportStart = host.isLogic() || host.isCubase();

    modSlotTrees[0] = modSlotTrees[1] = juce::ValueTree ("parent");

    loadSettings();

    paramsReady = false;
    table = std::make_unique<QvParamTable>();
    buildParameterRoutes();

    {
        // The parameter state's timer runs on the message thread from the moment the state exists, and
        // reads the parameters' table; a host may build the plug-in on a thread of its own while the
        // wrapper's message thread runs (the VST3 wrapper on Linux does), so the table is filled while
        // that thread is held.
        const juce::MessageManagerLock messageThreadHeld;
        parameterState = std::make_unique<juce::AudioProcessorValueTreeState> (*this, nullptr);
        createParameters();
    }

    for (int i = 0; i < QvParamTable::numParams; ++i)
        rangeEndByIndex.set (i, table->getRangeEnd (i));

    for (auto* parameter : getParameters())
        parameter->addListener (&gestureLedger);

    paramsReady = true;

    // The creation and a state restored right after construction are not undoable.
    startTimer (clearUndoTimer, 100);

    // The poll also carries latency changes to the host, so it runs often enough to follow a mode
    // switch within a few blocks.
    startTimer (automationPollTimer, 10);
}

QvtarvexAudioProcessor::~QvtarvexAudioProcessor()
{
    stopTimer (undoGroupTimer);
    stopTimer (automationPollTimer);
    stopTimer (presetModifiedTimer);
    stopTimer (clearUndoTimer);
    cancelPendingUpdate();
    saveSettings();

    // Listeners go before the engine they forward to.
    for (auto& id : paramIdList)
        parameterState->removeParameterListener (id, this);

    for (auto* parameter : getParameters())
        parameter->removeListener (&gestureLedger);

    engine.reset();
}

bool QvtarvexAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    if (layouts.getMainInputChannels() > 2)
        return false;

    return layouts.outputBuses.size() > 0 && layouts.getMainOutputChannels() == 2;
}

void QvtarvexAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    if (! (sampleRate > 0.0) || samplesPerBlock <= 0)
        return;

    const juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) samplesPerBlock,
                                        (juce::uint32) juce::jmax (2, getTotalNumOutputChannels()) };

    if ((juce::uint32) samplesPerBlock > maxBlockSize)
    {
        maxBlockSize = (juce::uint32) samplesPerBlock;
        captureBuffer.setSize (4, samplesPerBlock);
        guiCaptureBuffer.setSize (4, samplesPerBlock);
    }

    engine->prepare (spec);
    preparedBlockSize = samplesPerBlock;
    engineLatency.store (engine->getLatencySamples());
    reportLatency();
}

void QvtarvexAudioProcessor::reportLatency()
{
    // Called from prepare on the host's thread and from the poll timer on the message thread, which in
    // a VST3 host on Linux are different threads: the framework's latency field is a plain int, so only
    // the thread that claims a change through our own atomic reads or writes it.
    const auto latency = engineLatency.load();

    if (reportedLatency.exchange (latency) != latency)
        setLatencySamples (latency);
}

void QvtarvexAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const auto numSamples = buffer.getNumSamples();
    const auto numChannels = buffer.getNumChannels();
    const auto numInputs = getTotalNumInputChannels();

    for (auto ch = numInputs; ch < getTotalNumOutputChannels() && ch < numChannels; ++ch)
        buffer.clear (ch, 0, numSamples);

    // The engine reads the host's position through blockPlayHead, which moves it on for each piece.
    blockPlayHead.setHostPlayHead (getPlayHead(), getSampleRate());
    blockPlayHead.setPieceOffset (0);

    if (! playHeadHandedOver)
    {
        playHeadHandedOver = true;
        engine->setPlayHead (&blockPlayHead);
    }

    if (numSamples == 0)
        return;

    if (numInputs == 1 && numChannels > 1)
        buffer.copyFrom (1, 0, buffer, 0, 0, numSamples);

    // A host may hand a longer block than it announced: every engine buffer is sized to the announced
    // maximum, so the block goes through in pieces of at most that size.
    if (preparedBlockSize > 0 && numChannels >= 2)
        for (int start = 0; start < numSamples; start += preparedBlockSize)
            processSubBlock (buffer, start, juce::jmin (preparedBlockSize, numSamples - start));

    // Telling the host posts a message and takes the wrapper's locks: the poll timer does it.
    engineLatency.store (engine->getLatencySamples(), std::memory_order_relaxed);

    // A non-finite sample from any stage leaves as silence, never as a full-scale burst.
    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto* samples = buffer.getWritePointer (ch);

        for (int i = 0; i < numSamples; ++i)
        {
            const auto x = samples[i];
            samples[i] = std::isfinite (x) ? juce::jlimit (-24.0f, 24.0f, x) : 0.0f;
        }
    }
}

void QvtarvexAudioProcessor::processSubBlock (juce::AudioBuffer<float>& buffer, int start, int length)
{
    blockPlayHead.setPieceOffset (start);
    juce::dsp::AudioBlock<float> block (buffer.getArrayOfWritePointers(), 2, (size_t) start, (size_t) length);
    juce::dsp::ProcessContextReplacing<float> context (block);
    engine->process (context, captureBuffer);

    if (captureRequested.load (std::memory_order_acquire))
    {
        for (int ch = 0; ch < 4; ++ch)
            guiCaptureBuffer.copyFrom (ch, 0, captureBuffer, ch, 0, length);

        capturedSampleCount = length;
        captureRequested.store (false, std::memory_order_release);
    }
}

juce::AudioProcessorParameter* QvtarvexAudioProcessor::getBypassParameter() const
{
    return parameterState != nullptr ? parameterState->getParameter ("out_byp") : nullptr;
}

void QvtarvexAudioProcessor::buildParameterRoutes()
{
    indexByIdText.clear();
    ownRoutes.assign ((size_t) QvParamTable::numParams, ParameterRoute {});

    for (int i = 0; i < QvParamTable::numParams; ++i)
    {
        indexByIdText[table->paramIds[i].getCharPointer().getAddress()] = i;

        if (const auto xoverSwitch = xoverSwitchIndex (table->paramIds[i]); xoverSwitch >= 0)
            ownRoutes[(size_t) i] = { OwnControl::xoverSwitch, (juce::int8) xoverSwitch };
    }

    const auto set = [this] (const juce::String& id, OwnControl control, int slot)
    {
        if (const auto index = table->paramIds.indexOf (id); index >= 0)
            ownRoutes[(size_t) index] = { control, (juce::int8) slot };
    };

    set ("rndopt_m", OwnControl::randomizeModDepths, 0);
    set ("rndopt_f", OwnControl::randomizeFxType, 0);

    int range = 0;

    for (auto* id : { "rndrg_f", "rndrg_a", "rndrg_m1", "rndrg_m2", "rndrg_f1", "rndrg_f2" })
        set (id, OwnControl::randomRange, range++);

    set ("in_lock", OwnControl::inputLock, 0);
    set ("out_lock", OwnControl::outputLock, 0);
}

int QvtarvexAudioProcessor::findParameterIndex (const juce::String& id) const
{
    // The parameters' own IDs share the table's text; any other string is looked up by its characters.
    if (const auto found = indexByIdText.find (id.getCharPointer().getAddress()); found != indexByIdText.end())
        return found->second;

    return engine->findParameterIndex (id);
}

void QvtarvexAudioProcessor::parameterChanged (const juce::String& id, float value)
{
    const auto index = findParameterIndex (id);

    if (index < 0)
        return;

    const auto onMessageThread = paramsReady && juce::MessageManager::existsAndIsCurrentThread();

    // The user's changes are those made on the message thread by the editor and the operations, and the
    // interlock's answers to them; the host's (its automation, its own controls, a state it loads) stay
    // out of the undo history, and so do undo and redo putting values back. Noted before the engine
    // hears the change: the step keeps the effect types' records as they were before it.
    const auto fromUser = onMessageThread && ! qv::HostParameterSet::isRunning() && hostRestores.load() == 0
                          && ! isReplayingHistory() && (! isWritingInterlock() || isWritingUserInterlock());

    if (fromUser)
    {
        if (openEditors > 0)
            handPressed (qv::heldPress());

        noteUserChange (index, value);
    }
    else if (! (onMessageThread && isReplayingHistory()))
        noteHostChange (index);

    engine->setParameter (index, value);
    noteParameterValue (index, value);

    if (! paramsReady)
        return;

    switch (const auto route = ownRoutes[(size_t) index]; route.control)
    {
        // No listener may set a parameter: the interlock only notes the change here and runs on the
        // message thread, at once after this call when the change came from there, else at the next poll.
        case OwnControl::xoverSwitch:
            if (noteXoverSwitchChange (route.slot, value, onMessageThread, fromUser) && onMessageThread)
                triggerAsyncUpdate();
            break;

        case OwnControl::randomizeModDepths: randomizeModDepths = value > 0.0f; break;
        case OwnControl::randomizeFxType:    randomizeFxType = value > 0.0f; break;
        case OwnControl::randomRange:        randomRange[route.slot] = value * value; break;
        case OwnControl::inputLock:          inLock = value > 0.0f; break;
        case OwnControl::outputLock:         outLock = value > 0.0f; break;
        case OwnControl::none:               break;
    }

    if (loadingState.load())
        return;

    // The user's own change groups the undo step and marks the preset modified 300 ms after the last
    // one (an undo or redo marks it too). A change of the host's marks it no later than 300 ms after
    // the first of a burst: automation that never pauses neither keeps the mark away nor postpones the
    // user's, and it touches no undo step.
    if (fromUser)
        restartChangeTimers();
    else if (onMessageThread && isReplayingHistory())
        startTimer (presetModifiedTimer, 300);
    else if (onMessageThread)
        startPresetModifiedTimerIfIdle();
    else
        hostChangePending.store (true);
}

void QvtarvexAudioProcessor::startPresetModifiedTimerIfIdle()
{
    if (! isTimerRunning (presetModifiedTimer))
        startTimer (presetModifiedTimer, 300);
}

void QvtarvexAudioProcessor::handleAsyncUpdate()
{
    runPendingXoverInterlock();
}

void QvtarvexAudioProcessor::restartChangeTimers()
{
    startTimer (presetModifiedTimer, 300);
    startTimer (undoGroupTimer, 60);
}

void QvtarvexAudioProcessor::editorOpened()
{
    ++openEditors;
}

void QvtarvexAudioProcessor::handPressed (const qv::HandPress& press)
{
    if (press.id == 0 || (stepHasPress && press.id == stepPress.id))
        return;

    const auto* pressed = press.component.getComponent();
    const auto continuesClick = press.clicks > 1 && pressed != nullptr && press.id == stepPress.id + 1
                                && pressed == stepPress.component.getComponent();

    // A double click's first step closes here if it is still open (its release was under 60 ms ago);
    // the second click's step joins it when it closes, if nothing came after it and the second click
    // changed nothing the first did not.
    closeUndoStep();

    if (continuesClick)
        joinNextStepTo (stepPress.id);

    stepPress = press;
    stepHasPress = true;
    stepPressReleased = false;

    // Watches the press from here on, for a release the editor may never hear.
    startTimer (undoGroupTimer, 60);
}

void QvtarvexAudioProcessor::handReleased()
{
    if (stepHasPress && ! stepPressReleased)
    {
        stepPressReleased = true;
        startTimer (undoGroupTimer, 60);
    }
}

void QvtarvexAudioProcessor::editorClosed()
{
    openEditors = juce::jmax (0, openEditors - 1);
    handReleased();
    endGesturesLeftOpen();
}

void QvtarvexAudioProcessor::closeUndoStep()
{
    stopTimer (undoGroupTimer);
    beginNewTransaction (stepHasPress ? stepPress.id : 0);
    stepHasPress = false;
}

void QvtarvexAudioProcessor::GestureLedger::parameterGestureChanged (int index, bool starting)
{
    // The editor's controls begin and end their gestures on the message thread; a host's or a
    // validator's calls elsewhere are theirs to end.
    if (! juce::isPositiveAndBelow (index, QvParamTable::numParams) || ! juce::MessageManager::existsAndIsCurrentThread())
        return;

    auto& count = open[(size_t) index];

    if (starting)
        ++count;
    else if (count > 0)
        --count;
}

void QvtarvexAudioProcessor::endGesturesLeftOpen()
{
    const auto& parameters = getParameters();

    for (int i = 0; i < QvParamTable::numParams && i < parameters.size(); ++i)
        for (auto left = std::exchange (gestureLedger.open[(size_t) i], 0); left > 0; --left)
            parameters[i]->endChangeGesture();
}

bool QvtarvexAudioProcessor::isUndoHistorySettled() const
{
    return ! hasOpenUndoStep() && ! isTimerRunning (clearUndoTimer) && ! historyClearPending.load();
}

bool QvtarvexAudioProcessor::isPresetMarkPending() const
{
    return isTimerRunning (presetModifiedTimer) || hostChangePending.load();
}

void QvtarvexAudioProcessor::dropPendingPresetMark()
{
    hostChangePending = false;
    stopTimer (presetModifiedTimer);
}

void QvtarvexAudioProcessor::timerCallback (int timerID)
{
    switch (timerID)
    {
        case undoGroupTimer:
            if (stepHasPress && ! stepPressReleased)
            {
                // The press's step stays open while its button is down. A release the editor never
                // heard (the host hid or covered the window during the press, the control pressed went
                // away, the press was in a pop-up window) is delivered or shows in the mouse source:
                // the step closes at the next tick, and a gesture the control left open ends.
                qv::endLostPresses();

                if (stepPressReleased || qv::isHeld (stepPress.id))
                    break;

                stepPressReleased = true;
                endGesturesLeftOpen();
                break;
            }

            closeUndoStep();
            break;

        case automationPollTimer:
            runPendingXoverInterlock();

            if (historyClearPending.exchange (false))
                clearUndoHistory();

            if (hostChangePending.exchange (false))
                startPresetModifiedTimerIfIdle();

            reportLatency();
            break;

        case presetModifiedTimer:
            stopTimer (presetModifiedTimer);
            markPresetModified();
            break;

        case clearUndoTimer:
            stopTimer (clearUndoTimer);
            clearUndoHistory();
            break;

        default:
            break;
    }
}

void QvtarvexAudioProcessor::setModSlotTree (const juce::ValueTree& tree, int slot)
{
    if (slot != 0 && slot != 1)
        return;

    auto copy = tree.createCopy();
    const juce::ScopedLock sl (instanceFieldsLock);
    modSlotTrees[slot] = copy;
}

juce::ValueTree QvtarvexAudioProcessor::getModSlotTree (int slot) const
{
    const juce::ScopedLock sl (instanceFieldsLock);
    return slot == 0 || slot == 1 ? modSlotTrees[slot].createCopy() : juce::ValueTree();
}

int QvtarvexAudioProcessor::getRestoreCount() const
{
    const juce::ScopedLock sl (instanceFieldsLock);
    return restoreCount;
}

bool QvtarvexAudioProcessor::setModSlotTreeUnlessRestored (const juce::ValueTree& tree, int slot, int restoreCountSeen)
{
    if (slot != 0 && slot != 1)
        return false;

    auto copy = tree.createCopy();
    const juce::ScopedLock sl (instanceFieldsLock);

    if (restoreCount != restoreCountSeen)
        return false;

    modSlotTrees[slot] = copy;
    return true;
}

std::vector<float> QvtarvexAudioProcessor::readKeptRecords() const
{
    // Each slot's remembered controls, type by type, field by field.
    std::vector<float> records;
    records.reserve ((size_t) (2 * numFxTypes * FxTypeParamValues::numFields));

    for (int slot = 0; slot < 2; ++slot)
        if (const auto* fxSlot = engine->getFxSlot (slot))
            for (int type = 0; type < (int) numFxTypes; ++type)
                for (int field = 0; field < FxTypeParamValues::numFields; ++field)
                    records.push_back (fxSlot->getParamValues (type).get ((FxTypeParamValues::Field) field));

    return records;
}

void QvtarvexAudioProcessor::writeKeptRecord (int position, float value)
{
    constexpr int perSlot = (int) numFxTypes * FxTypeParamValues::numFields;

    if (! juce::isPositiveAndBelow (position, 2 * perSlot))
        return;

    if (auto* fxSlot = engine->getFxSlot (position / perSlot))
    {
        const auto within = position % perSlot;
        fxSlot->restoreParamValue (within / FxTypeParamValues::numFields,
                                   (FxTypeParamValues::Field) (within % FxTypeParamValues::numFields), value);
    }
}

void QvtarvexAudioProcessor::setModDepExp (bool on)
{
    modDepExp = on;
    engine->setModDepExp (on);
}

void QvtarvexAudioProcessor::tellHostStateChanged()
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());
    updateHostDisplay (ChangeDetails {}.withNonParameterStateChanged (true));
}

juce::AudioProcessorEditor* QvtarvexAudioProcessor::createEditor()
{
    return new QvtarvexAudioProcessorEditor (*this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new QvtarvexAudioProcessor();
}
