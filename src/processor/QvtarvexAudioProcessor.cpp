#include "QvtarvexAudioProcessor.h"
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
    parameterState = std::make_unique<juce::AudioProcessorValueTreeState> (*this, &undoManager);
    createParameters();

    for (int i = 0; i < QvParamTable::numParams; ++i)
        rangeEndByIndex.set (i, table->getRangeEnd (i));

    paramsReady = true;

    // The creation and a state restored right after construction are not undoable.
    startTimer (clearUndoTimer, 100);
    startTimer (automationPollTimer, 30);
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

    if (engine->getLatencySamples() != getLatencySamples())
        setLatencySamples (engine->getLatencySamples());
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

    if (engine->getLatencySamples() != getLatencySamples())
        setLatencySamples (engine->getLatencySamples());

    // A host may hand a longer block than it announced: every engine buffer is sized to the announced
    // maximum, so the block goes through in pieces of at most that size.
    if (preparedBlockSize > 0 && numChannels >= 2)
        for (int start = 0; start < numSamples; start += preparedBlockSize)
            processSubBlock (buffer, start, juce::jmin (preparedBlockSize, numSamples - start));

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
            guiCaptureBuffer.copyFrom (ch, 0, captureBuffer, ch, 0, (int) maxBlockSize);

        capturedSampleCount = length;
        captureRequested.store (false, std::memory_order_release);
    }
}

juce::AudioProcessorParameter* QvtarvexAudioProcessor::getBypassParameter() const
{
    return parameterState != nullptr ? parameterState->getParameter ("out_byp") : nullptr;
}

void QvtarvexAudioProcessor::parameterChanged (const juce::String& id, float value)
{
    engine->parameterChanged (id, value);

    if (! paramsReady)
        return;

    const auto onMessageThread = juce::MessageManager::existsAndIsCurrentThread();

    // No listener may set a parameter: the interlock only notes the change here and runs on the message
    // thread, at once after this call when the change came from there, else at the next poll.
    if (const auto xoverSwitch = xoverSwitchIndex (id); xoverSwitch >= 0)
    {
        if (noteXoverSwitchChange (xoverSwitch, value, onMessageThread) && onMessageThread)
            triggerAsyncUpdate();
    }
    else if (id == "rndopt_m")
        randomizeModDepths = value > 0.0f;
    else if (id == "rndopt_f")
        randomizeFxType = value > 0.0f;
    else if (id == "rndrg_f")  randomRange[0] = value * value;
    else if (id == "rndrg_a")  randomRange[1] = value * value;
    else if (id == "rndrg_m1") randomRange[2] = value * value;
    else if (id == "rndrg_m2") randomRange[3] = value * value;
    else if (id == "rndrg_f1") randomRange[4] = value * value;
    else if (id == "rndrg_f2") randomRange[5] = value * value;
    else if (id == "in_lock")  inLock = value > 0.0f;
    else if (id == "out_lock") outLock = value > 0.0f;

    if (loadingState.load())
        return;

    if (onMessageThread)
        restartChangeTimers();
    else
        changeTimersPending.store (true);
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

void QvtarvexAudioProcessor::timerCallback (int timerID)
{
    switch (timerID)
    {
        case undoGroupTimer:
            undoManager.beginNewTransaction();
            stopTimer (undoGroupTimer);
            break;

        case automationPollTimer:
            runPendingXoverInterlock();

            if (changeTimersPending.exchange (false))
                restartChangeTimers();
            break;

        case presetModifiedTimer:
            stopTimer (presetModifiedTimer);
            markPresetModified();
            break;

        case clearUndoTimer:
            stopTimer (clearUndoTimer);
            undoManager.clearUndoHistory();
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

void QvtarvexAudioProcessor::setModDepExp (bool on)
{
    modDepExp = on;
    engine->setModDepExp (on);
}

juce::AudioProcessorEditor* QvtarvexAudioProcessor::createEditor()
{
    return new QvtarvexAudioProcessorEditor (*this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new QvtarvexAudioProcessor();
}
