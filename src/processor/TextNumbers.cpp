#include "TextNumbers.h"

namespace TextNumbers
{
double toDouble (const juce::String& text)
{
    // The framework's grammar: blanks, a sign, digits with at most one point, then an exponent.
    auto p = text.getCharPointer().findEndOfWhitespace();

    if (*p == '-' || *p == '+')
        ++p;

    for (bool point = false; p.isDigit() || (! point && *p == '.'); ++p)
        point = point || *p == '.';

    if (*p != 'e' && *p != 'E')
        return text.getDoubleValue();

    ++p;

    if (*p == '-' || *p == '+')
        ++p;

    const auto digits = p;

    while (*p == '0')
        ++p;

    int significant = 0;

    for (; p.isDigit(); ++p)
        ++significant;

    if (significant <= 9)
        return text.getDoubleValue();

    return (juce::String (text.getCharPointer(), digits) + "999999999" + juce::String (p)).getDoubleValue();
}

int toInt (const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    const bool negative = *p == '-';

    if (negative)
        ++p;

    juce::uint32 v = 0;

    for (; *p >= '0' && *p <= '9'; ++p)
        v = v * 10 + (juce::uint32) (*p - '0');

    return (int) (negative ? 0u - v : v);
}
} // namespace TextNumbers
