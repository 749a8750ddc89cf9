#include "QvParamBase.h"
#include "QvHostParameter.h"

#include <algorithm>
#include <thread>

// One step of the undo history: the user's edits of one group, and what they changed of the kept
// records. Made when the step closes, after its changes were made: its first perform does nothing.
class QvParamBase::HistoryStep : public juce::UndoableAction
{
public:
    HistoryStep (QvParamBase& b, std::vector<Edit> e, std::vector<Edit> r)
        : base (b), edits (std::move (e)), records (std::move (r)) {}

    bool perform() override
    {
        if (std::exchange (madeNow, false))
            return true;

        replay (false);
        return true;
    }

    bool undo() override
    {
        replay (true);
        return true;
    }

    int getSizeInUnits() override { return 10 + (int) (edits.size() + records.size()) / 8; }

private:
    void replay (bool toBefore)
    {
        // The parameters' sets file controls into the records as they arrive, under whichever type is
        // current then; afterwards every record is as it stood before the replay, but for what this step
        // changed, which is as it was before or after the step.
        auto wanted = base.readKeptRecords();

        for (const auto& r : records)
            if (juce::isPositiveAndBelow (r.index, (int) wanted.size()))
                wanted[(size_t) r.index] = toBefore ? r.before : r.after;

        base.replayEdits (edits, toBefore);
        const auto now = base.readKeptRecords();

        for (size_t k = 0; k < wanted.size() && k < now.size(); ++k)
            if (now[k] != wanted[k])
                base.writeKeptRecord ((int) k, wanted[k]);
    }

    QvParamBase& base;
    std::vector<Edit> edits;           // by parameter; each counts the host's changes from its last replay
    const std::vector<Edit> records;   // by position in the kept records
    bool madeNow = true;
};

QvParamBase::QvParamBase()
{
    randomizer.setSeedRandomly();
}

QvParamBase::~QvParamBase()
{
    parameterState.reset();
}

void QvParamBase::createParameters()
{
    jassert (parameterState != nullptr && table != nullptr);
    paramIdList.clear();
    paramIdentifiers.clear();
    parametersByIndex.clear();
    lastRawValues = std::make_unique<std::atomic<float>[]> ((size_t) QvParamTable::numParams);
    hostChangeCounts = std::make_unique<std::atomic<juce::uint32>[]> ((size_t) QvParamTable::numParams);
    openStep.before.assign ((size_t) QvParamTable::numParams, std::numeric_limits<float>::quiet_NaN());
    openStep.after.assign ((size_t) QvParamTable::numParams, 0.0f);
    openStep.hostChangesAfter.assign ((size_t) QvParamTable::numParams, 0);

    for (int i = 0; i < QvParamTable::numParams; ++i)
    {
        const auto& id = table->paramIds[i];
        const auto rawDefault = table->getDefault (i);

        parameterState->createAndAddParameter (std::make_unique<QvHostParameter> (
            juce::ParameterID { id, 1 }, table->paramNames[i], table->getRange (i), rawDefault,
            table->isAutomatable (i), table->isMeta (i)));

        parameterState->addParameterListener (id, this);
        paramIdList.add (id);
        lastRawValues[(size_t) i].store (rawDefault);
        hostChangeCounts[(size_t) i].store (0);
        paramIdentifiers.emplace_back (id);
        parametersByIndex.push_back (parameterState->getParameter (id));

        // paramsReady is still false, so this only reaches the engine: every receiver hears its default once.
        parameterChanged (id, rawDefault);
    }

    parameterState->state = juce::ValueTree (juce::Identifier ("QV-Tarvex"));

    for (int band = 0; band < 3; ++band)
    {
        xoverSwitchParams[band] = parameterState->getParameter (xoverSoloIds[band]);
        xoverSwitchParams[3 + band] = parameterState->getParameter (xoverMuteIds[band]);
    }
}

juce::RangedAudioParameter* QvParamBase::parameterAt (int paramIndex) const noexcept
{
    return juce::isPositiveAndBelow (paramIndex, (int) parametersByIndex.size()) ? parametersByIndex[(size_t) paramIndex] : nullptr;
}

float QvParamBase::getParameterValue (int paramIndex) const
{
    if (auto* p = parameterAt (paramIndex))
        return p->getValue();

    return 0.0f;
}

float QvParamBase::getDefaultValue (int paramIndex) const
{
    return table->getRange (paramIndex).convertTo0to1 (table->getDefault (paramIndex));
}

void QvParamBase::setParameterValue (int paramIndex, float normalisedValue)
{
    setParameter (paramIndex, normalisedValue, false);
}

void QvParamBase::setParameterTouched (int paramIndex, float normalisedValue)
{
    setParameter (paramIndex, normalisedValue, true);
}

void QvParamBase::setParameter (int paramIndex, float normalisedValue, bool touched)
{
    auto* param = parameterAt (paramIndex);

    if (param == nullptr)
        return;

    // The value the parameter keeps (a stepped one its nearest step) is the one the host hears; one it
    // already holds changes nothing and tells the host nothing. On the message thread the set is the
    // user's, and the listener takes it into the undo history; a set from another thread (a host
    // restoring state on its own thread) is the host's.
    const auto raw = param->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalisedValue));

    if (raw != param->convertFrom0to1 (param->getValue()))
        writeParameter (*param, param->convertTo0to1 (raw), touched);
}

void QvParamBase::writeParameter (juce::AudioProcessorParameter& param, float normalisedValue, bool touched)
{
    if (touched)
        param.beginChangeGesture();

    param.setValueNotifyingHost (normalisedValue);

    if (touched)
        param.endChangeGesture();
}

void QvParamBase::setParameterById (const juce::String& id, float normalisedValue)
{
    if (auto* param = parameterState->getParameter (id))
        param->setValueNotifyingHost (normalisedValue);
}

void QvParamBase::randomizeParameter (int paramIndex, bool reset, float range, float min, float max)
{
    float value;

    if (reset)
    {
        value = getDefaultValue (paramIndex);
    }
    else if (range == 1.0f)
    {
        value = min + randomizer.nextFloat() * (max - min);
    }
    else
    {
        const auto current = getParameterValue (paramIndex);
        const auto sign = randomizer.nextBool() ? 1.0f : -1.0f;
        const auto u = randomizer.nextFloat();
        value = juce::jlimit (min, max, current + sign * u * (max - min) * range);
    }

    setParameterTouched (paramIndex, value);
}

void QvParamBase::randomizeRows (std::initializer_list<Row> rows, bool reset, float range)
{
    for (const auto& r : rows)
        randomizeParameter (r.index, reset, r.fullRange ? 1.0f : range, r.min, r.max);
}

int QvParamBase::selectedChoice (int paramIndex, float scale, int maxChoice) const
{
    return juce::jlimit (0, maxChoice, (int) (getParameterValue (paramIndex) * scale));
}

void QvParamBase::randomizeFilterSection (bool reset)
{
    const auto range = randomRange[filterSection].load();
    const bool depths = randomizeModDepths.load();
    constexpr bool full = true;

    switch (selectedChoice (0, 4.99f, 4))
    {
        case 0:
            randomizeRows ({ { 2, 0, 1 }, { 5, 0, 0.5f }, { 9, 0, 1 }, { 13, 0, 0.97f }, { 16, 0, 1 } }, reset, range);

            if (depths)
                randomizeRows ({ { 3, 0, 1 }, { 6, 0, 0.7f }, { 10, 0, 1 }, { 14, 0, 1 }, { 17, 0, 1 },
                                 { 4, 0, 1 }, { 7, 0, 0.7f }, { 11, 0, 1 }, { 15, 0, 1 }, { 18, 0, 1 } }, reset, range);
            break;

        case 1:
            randomizeRows ({ { 20, 0, 1 }, { 21, 0, 1 }, { 22, 0, 1 }, { 23, 0, 1 }, { 25, 0, 0.97f },
                             { 28, 0, 1 }, { 31, 0, 1 }, { 34, 0, 1 }, { 39, 0, 1, full }, { 40, 0, 1 },
                             { 41, 0, 1, full }, { 43, 0, 1 }, { 44, 0, 1 }, { 45, 0, 1 }, { 46, 0, 1 },
                             { 38, 0, 0.55f } }, reset, range);

            if (depths)
                randomizeRows ({ { 26, 0, 1 }, { 29, 0, 1 }, { 32, 0, 1 }, { 35, 0, 1 },
                                 { 27, 0, 1 }, { 30, 0, 1 }, { 33, 0, 1 }, { 36, 0, 1 } }, reset, range);
            break;

        case 2:
            for (int first : { 49, 67, 85 })
            {
                randomizeRows ({ { first, 0, 0.8f } }, reset, range);

                if (depths)
                    randomizeRows ({ { first + 1, 0, 1 }, { first + 2, 0, 1 }, { first + 4, 0, 1 },
                                     { first + 5, 0, 1 }, { first + 7, 0, 1 }, { first + 8, 0, 1 } }, reset, range);

                randomizeRows ({ { first + 9, 0, 1 } }, reset, range);

                if (depths)
                    randomizeRows ({ { first + 10, 0, 1 }, { first + 11, 0, 1 } }, reset, range);

                randomizeRows ({ { first + 12, 0, 1 } }, reset, range);

                if (depths)
                    randomizeRows ({ { first + 13, 0, 1 }, { first + 14, 0, 1 } }, reset, range);
            }
            break;

        case 3:
            randomizeRows ({ { 104, 0, 1 } }, reset, range);

            for (int first : { 106, 124 })
            {
                randomizeRows ({ { first + 1, 0, 1, full }, { first + 2, 0, 0.8f, full }, { first + 3, 0.1f, 0.93f },
                                 { first + 4, 0, 0.6f }, { first + 6, 0, 1 }, { first + 9, 0, 1 }, { first + 12, 0, 1 } },
                               reset, range);

                if (depths)
                    randomizeRows ({ { first + 7, 0, 1 }, { first + 8, 0, 1 }, { first + 10, 0, 1 },
                                     { first + 11, 0, 1 }, { first + 13, 0, 1 }, { first + 14, 0, 1 } }, reset, range);
            }
            break;

        default:
            for (int first : { 142, 155, 168 })
            {
                randomizeRows ({ { first + 4, 0, 1 }, { first + 1, 0.1f, 0.9f }, { first + 2, 0, 1 }, { first + 7, 0, 1 } },
                               reset, range);

                if (depths)
                    randomizeRows ({ { first + 5, 0, 1 }, { first + 6, 0, 1 }, { first + 8, 0, 1 }, { first + 9, 0, 1 } },
                                   reset, range);
            }
            break;
    }
}

void QvParamBase::randomizeAmpSection (bool reset)
{
    randomizeRows ({ { 181, 0, 1 }, { 184, 0, 1 }, { 182, 0, 1 }, { 183, 0, 1 }, { 185, 0, 1 }, { 186, 0, 1 } },
                   reset, randomRange[ampSection].load());
}

void QvParamBase::randomizeStepWalk (bool reset, float range, int base, int startIndex, int sizeIndex,
                                     int lockOffset, std::initializer_list<int> stepOffsets, int onOffset)
{
    const auto start = selectedChoice (startIndex, 15.99f, 15);
    const auto size = selectedChoice (sizeIndex, 15.99f, 15);

    // The walk covers size + 1 steps from start and wraps from step 16 to step 1.
    for (int i = 0; i <= size; ++i)
    {
        const auto u = (start + i) % 16;

        if (getParameterValue (base + lockOffset + u) > 0.0f)
            continue;

        for (auto offset : stepOffsets)
            randomizeParameter (base + offset + u, reset, range, 0.0f, 1.0f);

        // Randomizing never switches steps off; clearing switches them back on.
        if (reset)
            randomizeParameter (base + onOffset + u, true, range, 0.0f, 1.0f);
    }
}

void QvParamBase::randomizeModSection (bool reset, int slot)
{
    slot = juce::jlimit (0, 1, slot);
    const auto range = randomRange[mod1Section + slot].load();
    const int base = slot == 0 ? 195 : 380;

    switch (selectedChoice (base, 4.99f, 4))
    {
        case 0:
            randomizeRows ({ { base + 2, 0, 1 }, { base + 3, 0, 1 }, { base + 4, 0, 1 }, { base + 5, 0, 1 } }, reset, range);
            break;

        case 1:
            randomizeRows ({ { base + 10, 0, 1 } }, reset, range);
            randomizeStepWalk (reset, range, base, base + 8, base + 9, 43, { 11, 27, 75, 91 }, 59);
            break;

        case 2:
            randomizeRows ({ { base + 108, 0, 1 } }, reset, range);
            randomizeStepWalk (reset, range, base, base + 110, base + 111, 144, { 112, 128 }, 160);
            break;

        case 3:
            randomizeRows ({ { base + 176, 0, 0.5f }, { base + 177, 0.5f, 1 }, { base + 178, 0, 1 }, { base + 179, 0, 1 } },
                           reset, range);
            break;

        default:
            // The drawn envelope belongs to the editor's page; the -1 makes a repeated command a change.
            mpEnvRequestValue = -1;
            mpEnvRequestValue = (reset ? 1 : 0) + 2 * slot;
            break;
    }
}

void QvParamBase::randomizeFxSection (bool reset, int slot)
{
    slot = juce::jlimit (0, 1, slot);
    const auto range = randomRange[fx1Section + slot].load();
    const int typeIndex = fxTypeIndices[slot];

    if (randomizeFxType.load())
        randomizeParameter (typeIndex, reset, 1.0f, 0.0f, 1.0f);

    for (int j = 0; j < 4; ++j)
    {
        randomizeParameter (typeIndex + 2 + j, reset, range, 0.0f, 1.0f);   // knob j + 1
        randomizeParameter (typeIndex + 6 + j, reset, range, 0.0f, 1.0f);   // button j + 1
    }
}

void QvParamBase::randomizeSection (bool reset, int section)
{
    switch (section)
    {
        case filterSection: randomizeFilterSection (reset); break;
        case ampSection:    randomizeAmpSection (reset); break;
        case mod1Section:   randomizeModSection (reset, 0); break;
        case mod2Section:   randomizeModSection (reset, 1); break;
        case fx1Section:    randomizeFxSection (reset, 0); break;
        case fx2Section:    randomizeFxSection (reset, 1); break;
        default: break;
    }
}

void QvParamBase::initialiseAllParameters()
{
    const bool keepInput = inLock.load();
    const bool keepOutput = outLock.load();

    for (int i = 0; i < QvParamTable::numParams; ++i)
    {
        if ((keepInput && (i == 589 || i == 590)) || (keepOutput && i >= 591 && i <= 594))
            continue;

        setParameterTouched (i, getDefaultValue (i));
    }
}

void QvParamBase::undo()
{
    // The user's latest changes are the step this takes back, even within their 60 ms.
    beginNewTransaction();
    lastStepTag = 0;
    const juce::ScopedValueSetter<bool> replaying (replayingHistory, true);

    if (undoManager.canUndo())
        undoManager.undo();
}

void QvParamBase::redo()
{
    beginNewTransaction();
    lastStepTag = 0;
    const juce::ScopedValueSetter<bool> replaying (replayingHistory, true);

    if (undoManager.canRedo())
        undoManager.redo();
}

void QvParamBase::noteParameterValue (int paramIndex, float raw) noexcept
{
    if (lastRawValues != nullptr && juce::isPositiveAndBelow (paramIndex, QvParamTable::numParams))
        lastRawValues[(size_t) paramIndex].store (raw, std::memory_order_relaxed);
}

void QvParamBase::noteHostChange (int paramIndex) noexcept
{
    if (hostChangeCounts != nullptr && juce::isPositiveAndBelow (paramIndex, QvParamTable::numParams))
        hostChangeCounts[(size_t) paramIndex].fetch_add (1, std::memory_order_relaxed);
}

void QvParamBase::noteUserChange (int paramIndex, float raw)
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());

    if (lastRawValues == nullptr || ! juce::isPositiveAndBelow (paramIndex, QvParamTable::numParams))
        return;

    if (! openStep.open)
    {
        openStep.open = true;
        openStep.recordsBefore = readKeptRecords();
    }

    const auto i = (size_t) paramIndex;

    if (std::isnan (openStep.before[i]))
    {
        openStep.before[i] = lastRawValues[i].load (std::memory_order_relaxed);
        openStep.touched.push_back (paramIndex);
    }

    openStep.after[i] = raw;
    openStep.hostChangesAfter[i] = hostChangeCounts[i].load (std::memory_order_relaxed);
}

void QvParamBase::beginNewTransaction (int tag)
{
    if (openStep.open)
    {
        std::vector<Edit> edits, records;

        for (auto index : openStep.touched)
        {
            const auto i = (size_t) index;

            if (openStep.before[i] != openStep.after[i])
                edits.push_back ({ index, openStep.before[i], openStep.after[i], openStep.hostChangesAfter[i] });

            openStep.before[i] = std::numeric_limits<float>::quiet_NaN();
        }

        const auto recordsAfter = readKeptRecords();

        for (size_t k = 0; k < recordsAfter.size() && k < openStep.recordsBefore.size(); ++k)
            if (openStep.recordsBefore[k] != recordsAfter[k])
                records.push_back ({ (int) k, openStep.recordsBefore[k], recordsAfter[k] });

        openStep.touched.clear();
        openStep.recordsBefore.clear();
        openStep.open = false;

        if (! edits.empty() || ! records.empty())
        {
            // A step joins the last one only when it changed nothing else: two quick clicks on
            // neighbouring cells of a grid or switches of a row are one component's double click to
            // the framework, but two controls to the user.
            const auto joins = joinTag != 0 && joinTag == lastStepTag
                            && std::all_of (edits.begin(), edits.end(), [this] (const Edit& e)
                                            { return std::find (lastStepParams.begin(), lastStepParams.end(), e.index) != lastStepParams.end(); });

            // The undo manager adds an action to its last transaction until told to begin a new one,
            // which its own undo and redo do; a joined step is undone and redone with the one before,
            // and changed nothing that step had not.
            if (! joins)
            {
                undoManager.beginNewTransaction();
                lastStepParams.clear();

                for (const auto& e : edits)
                    lastStepParams.push_back (e.index);
            }

            undoManager.perform (new HistoryStep (*this, std::move (edits), std::move (records)));
            lastStepTag = tag;
        }
    }

    joinTag = 0;
}

void QvParamBase::clearUndoHistory()
{
    for (auto index : openStep.touched)
        openStep.before[(size_t) index] = std::numeric_limits<float>::quiet_NaN();

    openStep.touched.clear();
    openStep.recordsBefore.clear();
    openStep.open = false;
    lastStepTag = joinTag = 0;
    undoManager.clearUndoHistory();
}

void QvParamBase::replayEdits (std::vector<Edit>& edits, bool toBefore)
{
    // In any order: a control set while another effect type is still selected is filed under that type,
    // and the step's replay puts every record back afterwards.
    for (auto& e : edits)
    {
        auto* param = parameterAt (e.index);

        if (param == nullptr)
            continue;

        // A parameter that holds neither the value the step left nor the one an undo of it put back is
        // the host's.
        const auto left = toBefore ? e.after : e.before;
        const auto current = param->convertFrom0to1 (param->getValue());

        if (! juce::approximatelyEqual (current, left))
            continue;

        // So is one the host changed since, though it holds that value again, where a redo would write
        // the user's value over it (the host set a switch back to where the step found it). Where an
        // undo finds the user's own value, the host's changes were the echo of the user's edits.
        auto& hostChanges = hostChangeCounts[(size_t) e.index];

        if (! toBefore && hostChanges.load (std::memory_order_relaxed) != e.hostChanges)
            continue;

        const auto target = toBefore ? e.before : e.after;

        if (current != target)
            writeParameter (*param, param->convertTo0to1 (target), true);

        e.hostChanges = hostChanges.load (std::memory_order_relaxed);
    }
}

//==============================================================================
// The crossover interlock. The framework calls a parameter's listeners while it holds that parameter's
// listener lock; a listener that set another parameter would wait for that one's lock, and two threads
// doing so crosswise (the editor on the message thread, host automation on the audio thread) lock each
// other up. So the listener only notes which switch changed, lock-free, and the message thread runs the
// interlock's rows afterwards, in the order the changes came, on the switches as they then stand.
//
// The rows nest as the switches would if each set re-entered the interlock: a set that changes a switch
// runs that switch's own row at once. They run on a copy of the six switches; only the final values are
// written, and the listener takes those writes as the interlock's own, so they start no further round.
//
// A restored state is a combination, not a click: the interlock leaves it as it is, whatever the
// instance held before. A host may restore on a thread of its own while the message thread runs the
// interlock, so the two keep apart without a lock: the restore (from the moment its text is read)
// announces itself and then waits for a write already under way (six switch sets at most), and the
// interlock announces its write and then looks for a restore, leaving its rows to the restore if it
// finds one. With both orders sequentially consistent, at least one of them sees the other.

int QvParamBase::xoverSwitchIndex (const juce::String& id) const noexcept
{
    for (int band = 0; band < 3; ++band)
    {
        if (id == xoverSoloIds[band])
            return band;

        if (id == xoverMuteIds[band])
            return 3 + band;
    }

    return -1;
}

bool QvParamBase::noteXoverSwitchChange (int switchIndex, float value, bool onMessageThread, bool fromUser) noexcept
{
    // The parameter state reports a parameter's first set even when its value stays; the interlock
    // acts on real changes only, or a state load would unmute bands as it restores them.
    const bool on = value > 0.5f;

    if (knownXoverSwitch[switchIndex].exchange (on) == on)
        return false;

    // The interlock's own sets are its result, not new clicks.
    if (onMessageThread && writingXoverSwitches)
        return false;

    auto stamp = nextXoverStamp.fetch_add (1);

    if (stamp == 0)   // 0 marks "nothing pending"; skip it when the counter wraps
        stamp = nextXoverStamp.fetch_add (1);

    lastXoverChangeStamp[switchIndex].store (stamp);

    // Undo and redo put back switches the interlock already settled; running it again would undo a
    // band's own mute that a step restored.
    if (onMessageThread && replayingHistory)
        return false;

    // Whatever changes while a state is restored is part of the restored combination.
    if (restoresRunning.load() > 0)
        return false;

    pendingXoverFromUser[switchIndex].store (fromUser);
    pendingXoverStamp[switchIndex].store (stamp);
    return true;
}

QvParamBase::XoverSwitches QvParamBase::readXoverSwitches() const
{
    XoverSwitches s;

    // Stamps first: a change that lands after the values were read then shows as newer than the row.
    for (int k = 0; k < numXoverSwitches; ++k)
        s.seenStamp[k] = lastXoverChangeStamp[k].load();

    for (int k = 0; k < numXoverSwitches; ++k)
        s.on[k] = xoverSwitchParams[k] != nullptr && xoverSwitchParams[k]->getValue() > 0.5f;

    return s;
}

void QvParamBase::runXoverRow (XoverSwitches& s, int switchIndex, int depth)
{
    // Every row sets switches of other rows; each chain ends once a set finds its value in place.
    if (depth > 2 * numXoverSwitches)
        return;

    auto set = [&] (int k, bool on)
    {
        if (s.on[k] != on && ! s.setLater[k])
        {
            s.on[k] = on;
            runXoverRow (s, k, depth + 1);
        }
    };

    const auto band = switchIndex % 3;
    const int others[2] = { band == 0 ? 1 : 0, band == 2 ? 1 : 2 };

    if (switchIndex < 3)
    {
        if (s.on[switchIndex])
        {
            set (3 + band, false);
            set (others[0], false);
            set (others[1], false);
            set (3 + others[0], true);
            set (3 + others[1], true);
        }
        else
        {
            set (3 + others[0], false);
            set (3 + others[1], false);
        }
    }
    else if (s.on[switchIndex])
    {
        set (band, false);
    }
}

void QvParamBase::writeXoverSwitches (const XoverSwitches& target)
{
    const auto current = readXoverSwitches();

    for (int k = 0; k < numXoverSwitches; ++k)
    {
        // A host thread may set a switch while the row runs; its newer value stays.
        if (current.on[k] == target.on[k] || lastXoverChangeStamp[k].load() != target.seenStamp[k])
            continue;

        // The interlock's sets for a click join the click's undo step (the listener hears them as the
        // user's), so one undo takes the whole click back; for a host's change they are the host's.
        const juce::ScopedValueSetter<bool> writing (writingXoverSwitches, true);

        // The answer to a click is the hand's change as much as the click: the host hears it touched.
        if (auto* param = xoverSwitchParams[k])
            writeParameter (*param, target.on[k] ? 1.0f : 0.0f, interlockForUser);
    }
}

void QvParamBase::dropPendingXoverRows() noexcept
{
    for (auto& pending : pendingXoverStamp)
        pending.store (0);
}

void QvParamBase::beginInterlockHold()
{
    interlockHolds.fetch_add (1);

    // On the message thread no interlock write can be under way beside this; elsewhere one that has
    // started ends within a few parameter sets. The wait is bounded: a host that held up the message
    // thread's write while it restores would otherwise lock both up.
    if (! juce::MessageManager::existsAndIsCurrentThread())
        for (const auto giveUp = juce::Time::getMillisecondCounter() + 2000;
             interlockWriting.load() && juce::Time::getMillisecondCounter() < giveUp;)
            std::this_thread::yield();
}

void QvParamBase::endInterlockHold() noexcept
{
    interlockHolds.fetch_sub (1);
}

void QvParamBase::beginRestore()
{
    beginInterlockHold();
    restoresRunning.fetch_add (1);
    dropPendingXoverRows();
}

void QvParamBase::endRestore()
{
    // The switches as restored are what the listener compares the next change with; anything noted
    // meanwhile went with the restore.
    for (int k = 0; k < numXoverSwitches; ++k)
        if (xoverSwitchParams[k] != nullptr)
            knownXoverSwitch[k].store (xoverSwitchParams[k]->getValue() > 0.5f);

    dropPendingXoverRows();
    restoresRunning.fetch_sub (1);
    endInterlockHold();
}

bool QvParamBase::beginInterlockWrite() noexcept
{
    interlockWriting.store (true);

    if (interlockHolds.load() == 0)
        return true;

    // A restore or the reading of one runs (on another thread, or this write was reached from inside
    // one): a restore drops the pending rows and its combination stands; a refused text leaves them
    // for the next poll.
    interlockWriting.store (false);
    return false;
}

void QvParamBase::endInterlockWrite() noexcept
{
    interlockWriting.store (false);
}

void QvParamBase::runXoverSwitchRow (int switchIndex, bool on)
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());

    if (! beginInterlockWrite())
        return;

    auto switches = readXoverSwitches();
    switches.on[switchIndex] = on;
    runXoverRow (switches, switchIndex, 0);
    const juce::ScopedValueSetter<bool> forUser (interlockForUser, true);
    writeXoverSwitches (switches);
    endInterlockWrite();
}

void QvParamBase::runPendingXoverInterlock()
{
    if (! beginInterlockWrite())
        return;

    std::pair<juce::uint32, int> pending[numXoverSwitches];
    bool fromUser[numXoverSwitches] {};
    int count = 0;

    for (int k = 0; k < numXoverSwitches; ++k)
    {
        if (const auto stamp = pendingXoverStamp[k].exchange (0); stamp != 0)
        {
            fromUser[k] = pendingXoverFromUser[k].load();
            pending[count++] = { stamp, k };
        }
    }

    // Stamps are compared by their distance, so that the order holds across the counter's wrap.
    std::sort (pending, pending + count, [] (const auto& a, const auto& b) { return (juce::int32) (a.first - b.first) < 0; });

    // A row runs late, on the switches as they now stand: one that was set again after the change that
    // triggered the row keeps that later value, as it would had the row run at once.
    for (int i = 0; i < count; ++i)
    {
        const auto [stamp, k] = pending[i];
        auto switches = readXoverSwitches();

        for (int j = 0; j < numXoverSwitches; ++j)
            switches.setLater[j] = (juce::int32) (switches.seenStamp[j] - stamp) > 0;

        runXoverRow (switches, k, 0);
        const juce::ScopedValueSetter<bool> forUser (interlockForUser, fromUser[k]);
        writeXoverSwitches (switches);
    }

    endInterlockWrite();
}

void QvParamBase::applyXoverSolo (int band, bool on)
{
    if (band >= 0 && band <= 2)
        runXoverSwitchRow (band, on);
}

void QvParamBase::clearXoverSolo (int band, bool muted)
{
    if (band >= 0 && band <= 2)
        runXoverSwitchRow (3 + band, muted);
}
