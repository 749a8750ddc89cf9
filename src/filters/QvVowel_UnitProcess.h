#pragma once

#include "FormantBandFilter.h"
#include "FormantTable.h"
#include "QvTarvex_FilterMode_Base.h"
#include "UnitPanLevel.h"

// One formant voice of the vowel mode: four band-pass filters tuned to the four frequencies of a vowel
// (0..9) in a voice character (0..2) from the formant table, summed, then panned and set to its level.
//
// Band 0, the low support band, takes the input at half level and a fixed gain of -28 dB; bands 1 to 3
// take it at full level with the table's levels of the vowel. The gains glide over 0.05 s, the centres
// at the "_smth" glide time. The sum leaves doubled, then panned (equal power; a mono block is not
// panned), set to its level (the units' level law) and raised by 1.3. Resonance sets the damping
// 0.091 + 0.409 (1 - v)^1.6 (Q 2 to 11). Damping, level and the unmodulated pan glide over
// floor (rate x 0.0006) blocks.
//
// The vowel takes its modulation once per block: the mean m of the block's first and last target values
// moves it by trunc (9 m) places, reflected below 0 and wrapped above 9. The pan takes it once per block
// too, smoothed per sample; the level follows it per sample. The voice renders its three targets (vowel,
// pan, level) into its own buffer, always with linear depths. Parameters arrive on any thread and are
// stored; the audio thread takes them at block start.
class QvVowel_UnitProcess : public QvTarvex_FilterMode_Base
{
public:
    enum Target { vowelTarget, panTarget, levelTarget, numTargets };

    explicit QvVowel_UnitProcess (int unitIndex);

    void initialise() override;
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() noexcept override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context, const juce::AudioBuffer<float>& modSource,
                  float ppqPosition, bool isPlaying, int numSamples) noexcept override;
    void renderModulation (const juce::AudioBuffer<float>& modSource, int numSamples) noexcept override;

    // localIndex: the position of the ID in getParameterIds() ("vowel_v<n>" + "_reso", "_char", "_smth",
    // "_vowel", "_vowel_mod1", "_vowel_mod2", "_pan", "_pan_mod1", "_pan_mod2", "_lev", "_lev_mod1",
    // "_lev_mod2").
    void setParameter (int localIndex, float value) noexcept override;

    // The vowel a block with the given vowel modulation (the mean of its first and last values) plays.
    static int modulatedVowel (int vowel, float modulation) noexcept;

    // Sets the band frequencies and gain targets of a vowel and character.
    void setFormantTargets (int vowel, int character) noexcept;

private:
    void setRampLengths (int steps) noexcept;

    std::array<ModTargetDepth, numTargets> depths;
    juce::AudioBuffer<float> targetBuffer;
    std::atomic<int> characterIndex { 0 };
    std::atomic<int> vowelIndex { 0 };
    FormantBandFilter bandFilters[FormantTable::numBands];
    juce::AudioBuffer<float> bandBuffers[FormantTable::numBands];
    std::atomic<float> damping { 0.001f };
    juce::SmoothedValue<float> dampingSmoother;
    float bandFrequency[FormantTable::numBands] {};
    juce::dsp::Gain<float> bandGains[FormantTable::numBands];
    std::atomic<float> levelGain { 0.0f };
    juce::SmoothedValue<float> levelSmoother;
    std::atomic<float> panValue { 0.5f };
    juce::SmoothedValue<float> panSmoother;
    UnitPanLevel panLevel;
};
