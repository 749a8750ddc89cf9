#pragma once

#include <juce_core/juce_core.h>

#include <array>

// The eighteen effect types of a slot, in the order of "fx1_typ"/"fx2_typ", of the slot's units and of
// every per-type array of the effects.
enum FxType
{
    fxSimpleDelay = 0, fxPingPongDelay, fxReverseDelay, fxMultiTapDelay, fxChorus, fxFlanger, fxComb, fxPhaser,
    fxFormant, fxTremoloPan, fxFreqShifter, fxReverb, fxCompressor, fxGate, fxEnvShaper, fxOverdrive,
    fxBitCrusher, fxClipper,
    numFxTypes
};

constexpr int numFxKnobs = 4;
constexpr int numFxButtons = 4;

// One row of the type table: what the editor writes on a slot's controls for the type, and the values
// the per-type control memory starts from (buttons start at 0).
struct FxTypeRow
{
    const char* typeName;
    std::array<const char*, numFxKnobs> knobLabels;
    std::array<const char*, numFxButtons> buttonKinds;
    const char* mixLabel;
    std::array<float, numFxKnobs> defaultKnobs;
    float defaultMix;
};

// The rows, by FxType. Button kinds are a small vocabulary the editor interprets: "sync" (the knob of the
// same index switches between a free time and a note length), "offon", "lphp", "sprd", "width", "+-",
// and "---" for a control the type does not use.
extern const std::array<FxTypeRow, numFxTypes> fxTypeRows;

// The type table as the slots and the editor's effect panels read it: one instance per process, shared
// through juce::SharedResourcePointer (created by its first holder, deleted with its last). It is filled
// once from fxTypeRows and never written afterwards, so readers take no lock.
class FxTypeInfoTable
{
public:
    FxTypeInfoTable();

    // The marker of a control that a type does not use.
    static const juce::String unusedLabel;

    // Out-of-range types and indices give an empty string.
    const juce::String& getTypeName (int type) const noexcept;
    const juce::String& getKnobLabel (int type, int knob) const noexcept;
    const juce::String& getButtonKind (int type, int button) const noexcept;
    const juce::String& getMixLabel (int type) const noexcept;

    std::array<juce::String, numFxTypes> typeName;
    std::array<std::array<juce::String, numFxKnobs>, numFxTypes> knobLabel;
    std::array<std::array<juce::String, numFxButtons>, numFxTypes> buttonKind;
    std::array<juce::String, numFxTypes> mixLabel;

private:
    JUCE_DECLARE_NON_COPYABLE (FxTypeInfoTable)
};
