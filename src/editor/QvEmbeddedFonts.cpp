#include "QvEmbeddedFonts.h"
#include "QvFontData.h"

namespace QvEmbeddedFonts
{
FaceData faceFor (const juce::String& typefaceName) noexcept
{
    struct NamedFace
    {
        const char* name;
        FaceData face;
    };

    // "Gloria" names a display face that nothing in the interface draws with; it shares Medium.
    const NamedFace faces[] = {
        { "Thin", { QvFontData::RobotoThin_ttf, QvFontData::RobotoThin_ttfSize } },
        { "Light", { QvFontData::RobotoLight_ttf, QvFontData::RobotoLight_ttfSize } },
        { "Regular", { QvFontData::RobotoRegular_ttf, QvFontData::RobotoRegular_ttfSize } },
        { "Medium", { QvFontData::RobotoMedium_ttf, QvFontData::RobotoMedium_ttfSize } },
        { "Bold", { QvFontData::RobotoBold_ttf, QvFontData::RobotoBold_ttfSize } },
        { "Bold Italic", { QvFontData::RobotoBoldItalic_ttf, QvFontData::RobotoBoldItalic_ttfSize } },
        { "Black", { QvFontData::RobotoBlack_ttf, QvFontData::RobotoBlack_ttfSize } },
        { "Gloria", { QvFontData::RobotoMedium_ttf, QvFontData::RobotoMedium_ttfSize } },
        { "Aglaia", { QvFontData::DoulosSILRegular_ttf, QvFontData::DoulosSILRegular_ttfSize } },
    };

    for (const auto& f : faces)
        if (typefaceName == f.name)
            return f.face;

    return { QvFontData::RobotoMedium_ttf, QvFontData::RobotoMedium_ttfSize };
}

// Rows 0..9 of the vowel filter's formant table, in order.
const PhoneticSymbol phoneticSymbols[10] = {
    { "i", 0x0069 }, // i  close front
    { "Y", 0x026a }, // ɪ  near-close front
    { "U", 0x025b }, // ɛ  open-mid front
    { "A", 0x00e6 }, // æ  near-open front
    { "a", 0x0251 }, // ɑ  open back
    { "o", 0x0254 }, // ɔ  open-mid back rounded
    { "H", 0x028a }, // ʊ  near-close back rounded
    { "u", 0x0075 }, // u  close back rounded
    { "V", 0x028c }, // ʌ  open-mid back
    { "C", 0x025d }, // ɝ  r-coloured mid central (its third formant is the lowest of the table)
};

juce::String phoneticSymbolFor (const juce::String& standIn)
{
    for (const auto& s : phoneticSymbols)
        if (standIn == s.standIn)
            return juce::String::charToString (s.ipa);

    return standIn;
}
} // namespace QvEmbeddedFonts
