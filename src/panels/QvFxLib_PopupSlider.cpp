/*
 * Turns an effect knob's 0..1 value into bubble text according to `kind`. Kinds 0 to 3 are the
 * delays: each reads as a note length when syncText is set, or otherwise as milliseconds within
 * that delay's own range of seconds from delayTimes. formantVowel and crusherMode pick from their
 * tables, and any other kind gives an empty text. Each table pick scales v by just under the
 * table's size and clamps the result, so v = 1 lands on the last entry.
 */
#include "QvFxLib_PopupSlider.h"
#include "shared_dsp/ValueCurves.h"

#include <cmath>

namespace
{
// Shortest first; the synced delays pick their note by the same index.
const char* const noteLengths[] = { "1/128", "1/64T", "1/128D", "1/64", "1/32T", "1/64D", "1/32", "1/16T",
                                    "1/32D", "1/16", "1/8T", "1/16D", "1/8", "1/4T", "1/8D", "1/4",
                                    "1/2T", "1/4D", "1/2", "1/1T", "1/2D", "1/1" };
const char* const vowels[] = { "i i i", "e e e", "a a a", "o o o", "u u u" };
const char* const modes[] = { "Mode1", "Mode2", "Mode3", "Mode4" };

// The delays' free times, in seconds, by display kind.
struct TimeRange
{
    float low, high;
};

constexpr TimeRange delayTimes[] = { { 0.03f, 1.0f }, { 0.03f, 1.0f }, { 0.1f, 1.0f }, { 0.08f, 1.0f } };

template <size_t N>
juce::String pick (const char* const (&texts)[N], float v, float scale)
{
    // Truncates, then clamps: v = 0.5 with scale 21.99 gives index 10, "1/8T"; v = -2 gives -43,
    // clamped to 0.
    return texts[juce::jlimit (0, (int) N - 1, (int) (v * scale))];
}
} // namespace

juce::String QvFxLib_PopupSlider::getTextFromValue (double value)
{
    // A NaN or infinite value is shown as the value 0.
    const auto v = std::isfinite (value) ? (float) value : 0.0f;

    if (juce::isPositiveAndBelow (kind, (int) std::size (delayTimes)))
        return syncText ? noteLengthText (v) : msText (v, delayTimes[kind].low, delayTimes[kind].high);

    if (kind == formantVowel)
        return vowelText (v);

    if (kind == crusherMode)
        return modeText (v);

    return {};
}

juce::String QvFxLib_PopupSlider::msText (float v, float lowSeconds, float highSeconds)
{
    // curveExp20 shapes v across the seconds range, and the result is floored to whole
    // milliseconds, so 0.0305 s reads as 30 ms; the clamp then holds it to 3..1500.
    const float ms = std::floor (((highSeconds - lowSeconds) * curveExp20 (v) + lowSeconds) * 1000.0f);
    return juce::String ((int) juce::jlimit (3.0f, 1500.0f, ms)) + " ms";
}

juce::String QvFxLib_PopupSlider::noteLengthText (float v)
{
    return pick (noteLengths, v, 21.99f);
}

juce::String QvFxLib_PopupSlider::vowelText (float v)
{
    return pick (vowels, v, 4.99f);
}

juce::String QvFxLib_PopupSlider::modeText (float v)
{
    return pick (modes, v, 3.99f);
}
