/*
 * Turns the static row table into juce::String arrays once, at construction. Each getter
 * bounds-checks its indices and returns a reference into those arrays, or to a file-scope empty
 * string when an index is out of range. No lookup allocates after construction.
 */
#include "FxTypeInfoTable.h"

// The compressor's mix label keeps its lower-case "w", and the envelope shaper's fourth knob is
// captioned with four dashes: both are the texts users know.
const std::array<FxTypeRow, numFxTypes> fxTypeRows { {
    { "Simple Delay",   { "Time", "L-R Offset", "FB", "Cutoff" },        { "sync", "---", "---", "lphp" },    "Mix", { 0.5f, 0.5f, 0.5f, 0.5f }, 0.5f },
    { "PingPong Delay", { "Ping", "Pong", "FB", "BP CF" },               { "sync", "sync", "---", "offon" },  "Mix", { 0.5f, 0.5f, 0.5f, 0.5f }, 0.5f },
    { "Reverse Delay",  { "Time", "L-R Offset", "FB", "Cutoff" },        { "sync", "---", "---", "lphp" },    "Mix", { 0.5f, 0.5f, 0.5f, 0.5f }, 0.5f },
    { "M-Tap Delay",    { "Time", "TapMode", "FB", "Cutoff" },           { "sync", "sprd", "---", "lphp" },   "Mix", { 0.5f, 0.0f, 0.5f, 0.5f }, 0.5f },
    { "Chorus",         { "Rate", "Depth", "LowGain", "HiGain" },        { "---", "width", "---", "---" },    "D/W", { 0.5f, 0.5f, 0.5f, 0.5f }, 0.5f },
    { "Flanger",        { "Rate", "Depth", "FB", "Cutoff" },             { "---", "width", "+-", "lphp" },    "D/W", { 0.5f, 0.5f, 0.5f, 0.5f }, 0.5f },
    { "Comb",           { "Rate", "Depth", "Delay", "FB" },              { "---", "width", "---", "---" },    "D/W", { 0.5f, 0.5f, 0.5f, 0.5f }, 0.5f },
    { "Phaser",         { "Rate", "Depth", "FB", "Gain" },               { "---", "width", "---", "---" },    "D/W", { 0.5f, 0.5f, 0.5f, 0.0f }, 0.5f },
    { "Formant",        { "Vowel", "Reso", "Char", "Gain" },             { "---", "---", "---", "---" },      "D/W", { 0.0f, 0.5f, 0.0f, 0.0f }, 1.0f },
    { "Tremolo/Pan",    { "Wave", "Rate", "Width", "Gain" },             { "---", "---", "---", "---" },      "D/W", { 0.0f, 0.5f, 0.0f, 0.0f }, 1.0f },
    { "Freq Shifter",   { "Shift", "FB", "Gain", "---" },                { "---", "---", "---", "---" },      "D/W", { 0.0f, 0.5f, 0.0f, 0.0f }, 1.0f },
    { "Reverb",         { "Pre", "Decay", "HiDamp", "Gain" },            { "---", "---", "---", "---" },      "D/W", { 0.0f, 0.5f, 0.5f, 0.0f }, 0.5f },
    { "Compressor",     { "Thresh", "Attack", "Release", "Gain" },       { "---", "---", "---", "---" },      "D/w", { 0.5f, 0.5f, 0.5f, 0.0f }, 1.0f },
    { "Gate",           { "Thresh", "Attack", "Release", "Gain" },       { "---", "---", "---", "---" },      "D/W", { 0.5f, 0.5f, 0.5f, 0.0f }, 1.0f },
    { "EnvShaper",      { "Attack", "Sustain", "Gain", "----" },         { "+-", "+-", "---", "---" },        "D/W", { 0.5f, 0.5f, 0.0f, 0.0f }, 1.0f },
    { "Overdrive",      { "Drive", "HP", "LP", "Level" },                { "---", "---", "---", "---" },      "D/W", { 0.0f, 0.0f, 1.0f, 1.0f }, 1.0f },
    { "Bit Crusher",    { "Mode", "Bit Depth", "Drive", "Cutoff" },      { "---", "---", "---", "lphp" },     "D/W", { 0.0f, 1.0f, 0.0f, 1.0f }, 1.0f },
    { "Clipper",        { "Clip", "HP", "LP", "Level" },                 { "---", "---", "---", "---" },      "D/W", { 0.0f, 0.0f, 1.0f, 1.0f }, 1.0f },
} };

// This is the same "---" text the rows use for unused controls. The envelope shaper's fourth knob
// label, "----", is not equal to it.
const juce::String FxTypeInfoTable::unusedLabel ("---");

namespace
{
// Getters return this by reference, so it needs static storage that outlives each call.
const juce::String noText;
}

// Each const char* in the rows is converted to a juce::String once, so the getters only index
// arrays.
FxTypeInfoTable::FxTypeInfoTable()
{
    // fxTypeRows is declared with exactly numFxTypes rows, so every index in this loop has a row.
    for (size_t t = 0; t < (size_t) numFxTypes; ++t)
    {
        const auto& row = fxTypeRows[t];
        typeName[t] = row.typeName;
        mixLabel[t] = row.mixLabel;

        for (size_t k = 0; k < (size_t) numFxKnobs; ++k)
            knobLabel[t][k] = row.knobLabels[k];

        for (size_t b = 0; b < (size_t) numFxButtons; ++b)
            buttonKind[t][b] = row.buttonKinds[b];
    }
}

const juce::String& FxTypeInfoTable::getTypeName (int type) const noexcept
{
    // isPositiveAndBelow rejects both negative values and values of numFxTypes or above, so -1 and
    // 18 both give the empty string.
    return juce::isPositiveAndBelow (type, (int) numFxTypes) ? typeName[(size_t) type] : noText;
}

const juce::String& FxTypeInfoTable::getKnobLabel (int type, int knob) const noexcept
{
    // Both indices are checked. For example, type 12 (fxCompressor) with knob 1 gives "Attack",
    // while knob 4 gives the empty string.
    return juce::isPositiveAndBelow (type, (int) numFxTypes) && juce::isPositiveAndBelow (knob, numFxKnobs)
               ? knobLabel[(size_t) type][(size_t) knob] : noText;
}

const juce::String& FxTypeInfoTable::getButtonKind (int type, int button) const noexcept
{
    // The button kind is checked the same way. For example, type 0 with button 0 gives "sync", and
    // type 1 with button 3 gives "offon".
    return juce::isPositiveAndBelow (type, (int) numFxTypes) && juce::isPositiveAndBelow (button, numFxButtons)
               ? buttonKind[(size_t) type][(size_t) button] : noText;
}

const juce::String& FxTypeInfoTable::getMixLabel (int type) const noexcept
{
    // Type 12 gives "D/w"; every other type gives "Mix" or "D/W".
    return juce::isPositiveAndBelow (type, (int) numFxTypes) ? mixLabel[(size_t) type] : noText;
}
