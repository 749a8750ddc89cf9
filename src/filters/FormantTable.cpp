/*
 * Holds the vowel data as two constant tables in an anonymous namespace and reads them through two
 * static lookups that clamp their indices. The one exception is getFrequency, which answers 0 for
 * a vowel outside the table.
 */
#include "FormantTable.h"

#include <algorithm>

namespace
{
// Ordered vowel, character, band, so frequencies[v][c] is the four-band row for one voice.
constexpr float frequencies[FormantTable::numVowels][FormantTable::numCharacters][FormantTable::numBands] = {
    { { 136, 270, 2290, 3010 }, { 235, 310, 2790, 3310 }, { 272, 370, 3200, 3730 } },
    { { 135, 390, 1990, 2550 }, { 232, 430, 2480, 3070 }, { 269, 530, 2730, 3600 } },
    { { 130, 530, 1840, 2480 }, { 223, 610, 2330, 2990 }, { 260, 690, 2610, 3570 } },
    { { 127, 660, 1720, 2410 }, { 210, 860, 2050, 2850 }, { 251, 1010, 2320, 3320 } },
    { { 124, 730, 1090, 2440 }, { 212, 850, 1220, 2810 }, { 256, 1030, 1370, 3170 } },
    { { 129, 570, 840, 2410 },  { 216, 590, 920, 2710 },  { 263, 680, 1060, 3180 } },
    { { 137, 440, 1020, 2240 }, { 232, 470, 1160, 2680 }, { 276, 560, 1410, 3310 } },
    { { 141, 300, 870, 2240 },  { 231, 370, 950, 2670 },  { 274, 430, 1170, 3260 } },
    { { 130, 640, 1190, 2390 }, { 221, 760, 1400, 2780 }, { 261, 850, 1590, 3360 } },
    { { 133, 490, 1350, 1690 }, { 218, 500, 1640, 1960 }, { 261, 560, 1820, 2160 } },
};

// Bands 1 to 3.
constexpr float levels[FormantTable::numVowels][3] = {
    { -4, -24, -28 }, { -3, -23, -27 }, { -2, -17, -24 }, { -1, -12, -22 }, { -1, -5, -28 },
    { 0, -7, -34 },   { -1, -12, -34 }, { -3, -19, -43 }, { -1, -10, -27 }, { -5, -15, -20 },
};
} // namespace

float FormantTable::getFrequency (int vowel, int character, int band) noexcept
{
    if (vowel < 0 || vowel >= numVowels)
        return 0.0f;

    // Out-of-range characters and bands take the nearest entry. Character 5 with band -1 on vowel
    // 0 reads frequencies[0][2][0], 272 Hz.
    return frequencies[vowel][std::clamp (character, 0, numCharacters - 1)][std::clamp (band, 0, numBands - 1)];
}

float FormantTable::getLevelDb (int vowel, int band) noexcept
{
    // The band is clamped to 1..3 and shifted down by one, since the table has no column for band
    // 0. Band 0 therefore reads band 1's level, and vowel 0, band 2 gives -24 dB.
    return levels[std::clamp (vowel, 0, numVowels - 1)][std::clamp (band, 1, 3) - 1];
}
