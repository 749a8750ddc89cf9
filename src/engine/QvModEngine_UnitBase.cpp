/*
 * Shared machinery of every modulator unit: the unit's ID list with its lookup map, a lock-free
 * hand-off of one display figure from the audio thread to the message thread, and the step-order
 * tables with the step picker. The hand-off runs as a loop. The timer copies a new publication and
 * re-arms publishFlag. The audio thread claims that flag before it publishes, so it publishes at
 * most once per timer period.
 */
#include "QvModEngine_UnitBase.h"

QvModEngine_UnitBase::QvModEngine_UnitBase (int slotIndex)
    : modSlotIndex (slotIndex)
{
}

QvModEngine_UnitBase::~QvModEngine_UnitBase()
{
    stopTimer();
}

void QvModEngine_UnitBase::timerCallback()
{
    // The acquire load pairs with the release increment in publishDisplay, so the relaxed read of
    // publishedDisplay sees the figure stored before that increment.
    const auto count = publishCount.load (std::memory_order_acquire);

    if (count != copiedCount)
    {
        copiedCount = count;
        const auto value = publishedDisplay.load (std::memory_order_relaxed);

        if (displayIsStep)
            displayValue = juce::var ((int) value);
        else
            displayValue = juce::var (value);
    }

    publishFlag.store (true, std::memory_order_release);
}

juce::Value QvModEngine_UnitBase::getDisplayValue()
{
    return juce::Value (displayValue);
}

void QvModEngine_UnitBase::addParameterId (const juce::String& suffix)
{
    // Slot 0 with "_lfo_rate" gives "m1_lfo_rate", and its map entry is its position in idList.
    const auto id = "m" + juce::String (modSlotIndex + 1) + suffix;
    idIndex[id] = idList.size();
    idList.add (id);
}

int QvModEngine_UnitBase::findParameter (const juce::String& id) const noexcept
{
    const auto it = idIndex.find (id);
    return it != idIndex.end() ? it->second : -1;
}

void QvModEngine_UnitBase::publishDisplay (double value) noexcept
{
    publishedDisplay.store (std::isfinite (value) ? value : 0.0, std::memory_order_relaxed);
    publishCount.fetch_add (1, std::memory_order_release);
}

void QvModEngine_UnitBase::buildStepOrderTables()
{
    for (int n = 1; n <= 16; ++n)
    {
        auto& pingPong = pingPongOrder[(size_t) n - 1];
        auto& repeat = pingPongRepeatOrder[(size_t) n - 1];
        pingPong.fill (0);
        repeat.fill (0);

        for (int i = 0; i < n; ++i)
        {
            pingPong[(size_t) i] = i;
            repeat[(size_t) i] = i;
            // For n = 3 this gives ping-pong 0 1 2 1, a cycle of 2n - 2, and repeat 0 1 2 2 1 0, a
            // cycle of 2n.
            repeat[(size_t) (2 * n - 1 - i)] = i;
        }

        for (int i = n; i < 2 * n - 2; ++i)
            pingPong[(size_t) i] = 2 * n - 2 - i;
    }

    for (int i = 0; i < (int) stepWrapTable.size(); ++i)
        stepWrapTable[(size_t) i] = i % 16;
}

int QvModEngine_UnitBase::nextStepIndex (int& position, int direction, int start, int length, int current) noexcept
{
    const auto n = juce::jlimit (1, 16, length);
    const auto floorMod = [] (int a, int m) { return ((a % m) + m) % m; };
    int offset = 0;

    switch (direction)
    {
        case 1:  offset = n - 1 - floorMod (position, n); break;
        case 2:  offset = pingPongOrder[(size_t) n - 1][(size_t) floorMod (position, juce::jmax (2 * n - 2, 1))]; break;
        case 3:  offset = pingPongRepeatOrder[(size_t) n - 1][(size_t) floorMod (position, 2 * n)]; break;
        case 4:  offset = random.nextInt (n); break;
        case 5:
        {
            // A step of one either way, reflected at the ends. For n = 1 the reflections end at 1
            // or -1, and the clamp below returns 0.
            offset = current + (random.nextInt (2) == 1 ? 1 : -1);

            if (offset < 0)
                offset = 1;

            if (offset > n - 1)
                offset = n - 2;

            offset = juce::jlimit (0, n - 1, offset);
            break;
        }
        default: offset = floorMod (position, n); break;
    }

    // Start is clamped to 0..15 and the sum wraps through the table: start 14 with offset 5 gives
    // 19, so step 3.
    const auto step = stepWrapTable[(size_t) juce::jlimit (0, 63, juce::jlimit (0, 15, start) + offset)];
    position = step;
    return step;
}
