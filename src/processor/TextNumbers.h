#pragma once

#include <juce_core/juce_core.h>

// Numbers in text from outside (a state's attributes, a preset's points, the settings file), read as the
// framework's String::getDoubleValue and getIntValue read them, whose results stored files rely on,
// without the framework readers' integer overflows: getDoubleValue multiplies an exponent of any length
// up in an int, and getIntValue negates the most negative int; both are undefined behaviour.
namespace TextNumbers
{
// As String::getDoubleValue. An exponent of more than nine significant digits (a number far beyond the
// range of a double, or zero) is read as one of nine nines, which gives the same infinity or zero.
double toDouble (const juce::String& text);

// As String::getIntValue: leading blanks and a minus sign, then decimal digits, wrapping around as the
// framework's reader does.
int toInt (const juce::String& text);
} // namespace TextNumbers
