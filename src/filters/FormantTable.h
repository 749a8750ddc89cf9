#pragma once

// The formants of ten vowels for three voice characters (0 the lowest voice, 2 the highest): per vowel
// and character four frequencies in Hz, rising (band 0 is a low support band below the three formants),
// and per vowel the levels in dB of formant bands 1 to 3. Constant data, read by the vowel mode's voices.
struct FormantTable
{
    static constexpr int numVowels = 10;
    static constexpr int numCharacters = 3;
    static constexpr int numBands = 4;

    // 0 for a vowel outside 0..9; the character and band are held to their ranges.
    static float getFrequency (int vowel, int character, int band) noexcept;

    // The level of band 1..3 in dB (band 0 has none: the voice gives it a fixed gain).
    static float getLevelDb (int vowel, int band) noexcept;
};
