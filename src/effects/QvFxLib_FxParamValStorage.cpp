/*
 * Seeds one record per effect type from the type table. Each record gets the type's default knob
 * values, all buttons at 0, and the type's default mix. This gives a type that has not been
 * touched yet something to show. Reads and writes are checked against the type count, so a bad
 * number never indexes outside the records.
 */
#include "QvFxLib_FxParamValStorage.h"

QvFxLib_FxParamValStorage::QvFxLib_FxParamValStorage()
{
    for (size_t t = 0; t < records.size(); ++t)
    {
        const auto& row = fxTypeRows[t];

        for (int k = 0; k < numFxKnobs; ++k)
            records[t].set ((FxTypeParamValues::Field) (FxTypeParamValues::k1 + k), row.defaultKnobs[(size_t) k]);

        for (int b = 0; b < numFxButtons; ++b)
            records[t].set ((FxTypeParamValues::Field) (FxTypeParamValues::b1 + b), 0.0f);

        records[t].set (FxTypeParamValues::mix, row.defaultMix);
    }
}

const FxTypeParamValues& QvFxLib_FxParamValStorage::getParamValues (int type) const noexcept
{
    // An out-of-range type reads type 0's record rather than failing.
    return records[juce::isPositiveAndBelow (type, (int) numFxTypes) ? (size_t) type : 0];
}

FxTypeParamValues& QvFxLib_FxParamValStorage::paramValuesOf (int type) noexcept
{
    // The mutable lookup falls back to type 0 in the same way, so a bad type number writes into
    // type 0's record.
    return records[juce::isPositiveAndBelow (type, (int) numFxTypes) ? (size_t) type : 0];
}

void QvFxLib_FxParamValStorage::restoreParamValue (int type, FxTypeParamValues::Field field, float value) noexcept
{
    // Both the type and the field must be in range; otherwise the call does nothing.
    if (juce::isPositiveAndBelow (type, (int) numFxTypes) && juce::isPositiveAndBelow ((int) field, (int) FxTypeParamValues::numFields))
        records[(size_t) type].set (field, value);
}
