#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

// Value texts shared by the number boxes and the modulator pages.
namespace QvValueText
{
// A rate rounded down to thousandths (in single precision, so it never shows more than it is) in the
// framework's plain number form, then "Hz": 0.5 reads 0.5Hz, 0.4472 reads 0.447Hz.
inline juce::String hertz (float hz)
{
    return juce::String (std::floor (hz * 1000.0f) * 0.001f) + "Hz";
}

// A whole number padded with zeros on the left to three digits: 7 reads 007.
inline juce::String threeDigits (int n)
{
    return juce::String (n).paddedLeft ('0', 3);
}
} // namespace QvValueText
