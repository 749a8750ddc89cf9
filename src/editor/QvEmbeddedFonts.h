#pragma once

#include <juce_graphics/juce_graphics.h>

// The typefaces embedded in the plug-in, looked up by the typeface names the program gives its fonts
// ("Bold", "Medium", "Aglaia", ...), and the phonetic symbols drawn in the "Aglaia" face.
namespace QvEmbeddedFonts
{
struct FaceData
{
    const char* data;
    int size;
};

// Exact, case-sensitive match on the whole name; any other name gets Roboto Medium.
FaceData faceFor (const juce::String& typefaceName) noexcept;

// The vowel display names its ten vowels by one-letter stand-ins; the embedded phonetic face is a
// Unicode face, so each stand-in is drawn as the IPA vowel whose usual first and second formants
// match its row of the formant table.
struct PhoneticSymbol
{
    const char* standIn;
    juce::juce_wchar ipa;
};

extern const PhoneticSymbol phoneticSymbols[10];

// The IPA vowel of a stand-in as a one-character string; an unknown stand-in is returned as it is.
juce::String phoneticSymbolFor (const juce::String& standIn);
} // namespace QvEmbeddedFonts
