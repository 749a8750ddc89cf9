/*
 * Filters the signal through three parallel band-passes at the first three formants of a chosen
 * vowel and voice character. Each formant is shaped on its own copy of the input and scaled by its
 * vowel level in dB, and the three copies are summed into the block. Resonance and the fade-in
 * level are ramps that advance once per block. prepare sizes the work buffers, which process then
 * relies on to bound the block length. reset restarts the fade-in from silence.
 */
#include "QvFxLib_FormantFilter.h"

namespace
{
// F1, F2, F3 in Hz: five characters per vowel, vowel-major.
constexpr float formantTable[QvFxLib_FormantFilter::numVowels][QvFxLib_FormantFilter::numCharacters][QvFxLib_FormantFilter::numFormants] {
    { { 390, 1990, 2550 }, { 375, 1810, 2500 }, { 430, 2480, 3070 }, { 475, 2100, 3450 }, { 530, 2730, 3600 } },
    { { 530, 1840, 2480 }, { 530, 1500, 2500 }, { 610, 2330, 2990 }, { 550, 1750, 3250 }, { 690, 2610, 3570 } },
    { { 730, 1090, 2440 }, { 700, 1200, 2600 }, { 850, 1220, 2810 }, { 700, 1300, 3250 }, { 1030, 1370, 3170 } },
    { { 300, 870, 2240 },  { 350, 640, 2550 },  { 370, 950, 2670 },  { 400, 800, 3250 },  { 430, 1170, 3260 } },
    { { 640, 1190, 2390 }, { 500, 1200, 2675 }, { 760, 1400, 2780 }, { 550, 1300, 3250 }, { 850, 1590, 3360 } },
};

// Formant levels in dB by vowel; they do not depend on the character.
constexpr float formantLevels[QvFxLib_FormantFilter::numVowels][QvFxLib_FormantFilter::numFormants] {
    { -3, -23, -27 }, { -2, -17, -24 }, { -1, -5, -28 }, { -3, -19, -43 }, { -1, -10, -27 },
};

// This is the time each band-pass takes to move its centre to a new formant frequency.
constexpr float glideSeconds = 0.06f;
// The wet output fades in to 1.5, not 1, so the summed formants end above unity.
constexpr float fadeInLevel = 1.5f;

// The factor 4.99 spreads 0..1 over five indices, so that v = 1 gives 4 rather than 5. For
// example, v = 0.2 gives 0 (0.998 truncated), and v = 0.21 gives 1. The clamp covers inputs
// outside 0..1.
int indexOf (float v, int count) noexcept
{
    return juce::jlimit (0, count - 1, (int) (4.99f * v));
}
} // namespace

QvFxLib_FormantFilter::QvFxLib_FormantFilter()
{
    // These are ramp lengths for 44.1 kHz that are used until prepare supplies the real rate.
    resonance.reset (stepsFor (44100.0, 0.0006));
    level.reset (stepsFor (44100.0, 0.001));
}

float QvFxLib_FormantFilter::formantHz (int v, int c, int f) noexcept
{
    // Every index is clamped, so an out-of-range vowel, character or formant reads the nearest
    // table entry.
    return formantTable[juce::jlimit (0, numVowels - 1, v)][juce::jlimit (0, numCharacters - 1, c)][juce::jlimit (0, numFormants - 1, f)];
}

float QvFxLib_FormantFilter::formantDb (int v, int f) noexcept
{
    return formantLevels[juce::jlimit (0, numVowels - 1, v)][juce::jlimit (0, numFormants - 1, f)];
}

void QvFxLib_FormantFilter::setParameter (int localIndex, float v) noexcept
{
    switch (localIndex)
    {
        case param1: vowel = indexOf (v, numVowels); break;
        // The resonance target runs from 5 at v = 0 to 10 at v = 1, rising slowly at first because
        // of the 1.7 power.
        case param2: resonance.setTargetValue (5.0f * std::pow (v, 1.7f) + 5.0f); break;
        case param3: character = indexOf (v, numCharacters); break;
        case param4: gain = juce::Decibels::decibelsToGain (16.0f * v * v, -100.0f); break;
        default: break;
    }
}

void QvFxLib_FormantFilter::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    const auto fs = rateOf (spec);
    // Channels and block size are at least 1, so the work buffers are never empty.
    const auto channels = (int) juce::jmax (spec.numChannels, (juce::uint32) 1);
    const auto maxBlock = (int) juce::jmax (spec.maximumBlockSize, (juce::uint32) 1);

    for (auto& filter : formantFilters)
    {
        filter.setSampleRate (fs);
        // These are neutral starting coefficients; process hands every filter its formant
        // frequency from the first block on.
        filter.setCoefficients (1000.0f, 0.5f);
        filter.reset();
        filter.glideSeconds = glideSeconds;
    }

    for (auto& g : formantGains)
    {
        g.prepare ({ fs, (juce::uint32) maxBlock, (juce::uint32) channels });
        // A vowel change moves each formant's level over 10 ms instead of jumping.
        g.setRampDurationSeconds (0.01);
        g.reset();
    }

    for (auto& work : workBlocks)
        work.setSize (channels, maxBlock);

    resonance.reset (stepsFor (fs, 0.0006));
    level.reset (stepsFor (fs, 0.001));
    reset();
}

void QvFxLib_FormantFilter::reset() noexcept
{
    for (auto& filter : formantFilters)
        filter.reset();

    for (auto& g : formantGains)
        g.reset();

    for (auto& work : workBlocks)
        work.clear();

    level.setCurrentAndTargetValue (0.0f);
    level.setTargetValue (fadeInLevel);
}

void QvFxLib_FormantFilter::process (const juce::dsp::ProcessContextReplacing<float>& context, FxSlotResources& slot) noexcept
{
    const auto& block = context.getOutputBlock();
    // Only as many samples and channels as the work buffers hold are processed; the rest of a
    // larger block is left untouched.
    const auto n = juce::jmin ((int) block.getNumSamples(), workBlocks[0].getNumSamples());
    const auto channels = juce::jmin ((int) block.getNumChannels(), workBlocks[0].getNumChannels());

    if (n <= 0 || channels <= 0)
        return;

    // The filters take k = 1 / Q, with Q held at 1 or more so that k never exceeds 1.
    const auto k = 1.0f / juce::jmax (nextRampValue (resonance), 1.0f);
    auto wet = block.getSubsetChannelBlock (0, (size_t) channels).getSubBlock (0, (size_t) n);

    for (int f = 0; f < numFormants; ++f)
    {
        // Each formant filters its own copy of the input in place, so the three bands run in
        // parallel rather than in series.
        auto work = juce::dsp::AudioBlock<float> (workBlocks[(size_t) f]).getSubsetChannelBlock (0, (size_t) channels).getSubBlock (0, (size_t) n);
        work.copyFrom (wet);

        formantGains[(size_t) f].setGainDecibels (formantDb (vowel, f));
        formantFilters[(size_t) f].process (work, formantHz (vowel, character, f), k, n);
        formantGains[(size_t) f].process (juce::dsp::ProcessContextReplacing<float> (work));
    }

    for (int ch = 0; ch < channels; ++ch)
    {
        auto* out = wet.getChannelPointer ((size_t) ch);
        const auto* a = workBlocks[0].getReadPointer (ch);
        const auto* b = workBlocks[1].getReadPointer (ch);
        const auto* c = workBlocks[2].getReadPointer (ch);

        // The sum overwrites the input in the wet block; only the dry copy in the slot keeps the
        // unprocessed signal.
        for (int i = 0; i < n; ++i)
            out[i] = a[i] + b[i] + c[i];
    }

    // The fade-in after reset takes one ramp step per block, applied across the block's samples.
    nextRampSpan (level).multiply (wet);

    // The output gain is 0 to +16 dB on a squared curve, as in the other units.
    slot.unitGainB.setGainLinear (gain);
    slot.unitGainB.process (context);

    mixDryWet (block, slot.wetMix, slot.dryMix, slot.dryBlock);
}
