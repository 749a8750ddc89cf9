#pragma once

#include "FxBandPassFilter.h"
#include "qvFx_FxUnitBase.h"

// Effect type 8: three parallel band-passes on the first three formants of one of five vowels, each at
// the vowel's own level, summed. The "Char" knob picks one of five voice characters, which moves the
// formant frequencies but not their levels. A vowel or character change glides each formant there in
// 0.06 s. After a reset the wet output fades in from 0 to 1.5 over floor (0.001 fs) blocks while the
// formants glide up from 0 Hz.
class QvFxLib_FormantFilter : public qvFx_FxUnitBase
{
public:
    static constexpr int numFormants = 3;
    static constexpr int numVowels = 5;
    static constexpr int numCharacters = 5;

    QvFxLib_FormantFilter();

    void reset() noexcept override;
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context, FxSlotResources& slot) noexcept override;
    void setParameter (int localIndex, float value) noexcept override;

    // Formant frequencies in Hz and levels in dB, by vowel and character.
    static float formantHz (int vowel, int character, int formant) noexcept;
    static float formantDb (int vowel, int formant) noexcept;

    int getVowel() const noexcept { return vowel; }
    int getCharacter() const noexcept { return character; }

private:
    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    float gain = 1.0f;
    juce::SmoothedValue<float> resonance { 7.0f };
    juce::SmoothedValue<float> level { 0.0f };
    std::array<FxBandPassFilter, numFormants> formantFilters;
    std::array<juce::dsp::Gain<float>, numFormants> formantGains;
    std::array<juce::AudioBuffer<float>, numFormants> workBlocks;
    int vowel = 0, character = 0;
};
