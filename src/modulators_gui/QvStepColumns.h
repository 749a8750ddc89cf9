#pragma once

#include "processor/TextNumbers.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <array>
#include <cmath>

// What the step grid and the rows under it (locks, on/off, rates) share, so that their columns line
// up and their windows agree: one rule for the sixteen cells, the active window of a step page, and
// the shift of a window's contents.
//
// Cells: cellWidth = trunc(width / 16) in single precision; the sixteen cells are centred with the
// smaller half of the remainder on the left, span the full height and are narrowed by one pixel on
// each side, so neighbouring columns are two pixels apart and equally wide panels line up.
//
// Window: the size + 1 steps (start + j) mod 16 for j = 0..size, start and size each 0..15; it may
// wrap from step 16 to step 1. Randomize, clear and shift act on it only; the rest is dimmed.
namespace QvStepColumns
{
constexpr int numSteps = 16;
constexpr float dimmedAlpha = 0.25f;

using Cells = std::array<juce::Rectangle<int>, numSteps>;

inline Cells layoutCells (int width, int height)
{
    const auto cellWidth = (int) ((float) width * 0.0625f);
    const auto left = (width - numSteps * cellWidth) / 2;
    Cells cells;

    for (int k = 0; k < numSteps; ++k)
        cells[(size_t) k] = { left + k * cellWidth + 1, 0, juce::jmax (0, cellWidth - 2), height };

    return cells;
}

// A start or size control's value as the pages read it: truncated and clamped to 0..15 (anything
// that is not a number reads as 0).
inline int clampToSteps (double value)
{
    if (! std::isfinite (value))
        return 0;

    return (int) juce::jlimit (0.0, (double) numSteps - 1.0, value);
}

// The step of window entry j.
inline int windowStep (int start, int j)
{
    return (start + j) % numSteps;
}

// Calls fn (j, step) for every entry of the window, in window order.
template <typename Fn>
void forEachWindowStep (int start, int size, Fn&& fn)
{
    for (int j = 0; j <= size; ++j)
        fn (j, windowStep (start, j));
}

// Every step dimmed, then the window's steps at full opacity; setAlpha (step, alpha).
template <typename Fn>
void showWindow (int start, int size, Fn&& setAlpha)
{
    for (int k = 0; k < numSteps; ++k)
        setAlpha (k, dimmedAlpha);

    forEachWindowStep (start, size, [&] (int, int step) { setAlpha (step, 1.0f); });
}

// Entry j of the n entries ends at (j + k) mod n: the whole range reversed, then its first k and
// its other n - k entries reversed each.
template <typename T>
void rotateRight (T* first, int n, int k)
{
    if (n <= 0)
        return;

    k %= n;

    if (k < 0)
        k += n;

    std::reverse (first, first + n);
    std::reverse (first, first + k);
    std::reverse (first + k, first + n);
}

// Shifts the window's entries one step: to the right for toRight, else to the left (a rotation to
// the right by size). A window of one or two steps rotates right either way.
template <typename T>
void shiftWindowEntries (T* entries, bool toRight, int size)
{
    const auto d = (toRight || size < 2) ? 1 : size;
    rotateRight (entries, size + 1, d);
}

// The names prefix + k of an attribute family, k = 1..16, made once: a name made from text searches the
// framework's pool of names, and a page writes every one of them on each copy and save.
using StepNames = std::array<juce::Identifier, numSteps>;

inline StepNames stepNames (const juce::String& prefix)
{
    StepNames names;

    for (int k = 0; k < numSteps; ++k)
        names[(size_t) k] = prefix + juce::String (k + 1);

    return names;
}

// An attribute family of a step panel's state tree: prefix + k for k = 1..16, and its default.
struct StateKey
{
    StateKey (const juce::String& familyPrefix, float familyDefault)
        : prefix (familyPrefix), defaultValue (familyDefault), names (stepNames (familyPrefix))
    {
    }

    // Step k's name, k = 0..15.
    const juce::Identifier& name (int k) const { return names[(size_t) k]; }

    juce::String prefix;
    float defaultValue;
    StepNames names;
};

// A flat tree of that type with, for k = 1..16 in order, one attribute per family set to its value.
inline juce::ValueTree defaultTree (const juce::String& type, std::initializer_list<std::pair<juce::String, juce::var>> families)
{
    juce::ValueTree tree (type);

    for (int k = 1; k <= numSteps; ++k)
        for (const auto& [prefix, value] : families)
            tree.setProperty (prefix + juce::String (k), value, nullptr);

    return tree;
}

// A number read from a state tree or a preset: what is not finite reads as the fallback.
inline double finiteOr (double value, double fallback)
{
    return std::isfinite (value) ? value : fallback;
}

// A value of a tree read from outside (a preset file, pasted text), converted as the framework's var
// converts it but with text read without the framework's integer overflows (an exponent or an int
// beyond an int's range).
inline double numberOf (const juce::var& v)
{
    return v.isString() ? TextNumbers::toDouble (v.toString()) : (double) v;
}

inline int intOf (const juce::var& v)
{
    return v.isString() ? TextNumbers::toInt (v.toString()) : (int) v;
}

inline bool boolOf (const juce::var& v)
{
    if (! v.isString())
        return (bool) v;

    const auto text = v.toString().trim();
    return TextNumbers::toInt (text) != 0 || text.equalsIgnoreCase ("true") || text.equalsIgnoreCase ("yes");
}
} // namespace QvStepColumns
