#pragma once

#include "FxTypeInfoTable.h"

#include <atomic>

// The last raw values (0..1) that each effect type's controls received in one slot, so that the
// editor's effect panel can put a type's controls back when the user returns to it. Not saved in the
// state: every slot starts from the type table's defaults.
//
// Threads: the slot writes a field on whichever thread changed the parameter; the panel reads on the
// message thread. Every field is a lock-free atomic float.
struct FxTypeParamValues
{
    enum Field { k1 = 0, k2, k3, k4, b1, b2, b3, b4, mix, numFields };

    float get (Field field) const noexcept { return values[(size_t) field].load (std::memory_order_relaxed); }
    void set (Field field, float value) noexcept { values[(size_t) field].store (value, std::memory_order_relaxed); }

    std::array<std::atomic<float>, numFields> values {};
};

class QvFxLib_FxParamValStorage
{
public:
    QvFxLib_FxParamValStorage();

    // The record of a type; a type outside 0..17 reads as type 0.
    const FxTypeParamValues& getParamValues (int type) const noexcept;

    // Puts one field of a type's record back as it was (undo and redo); a type outside 0..17 changes nothing.
    void restoreParamValue (int type, FxTypeParamValues::Field field, float value) noexcept;

protected:
    FxTypeParamValues& paramValuesOf (int type) noexcept;

private:
    std::array<FxTypeParamValues, numFxTypes> records;
};
