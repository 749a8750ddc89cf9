#pragma once

#include "QvVowel_UnitProcess.h"

// Filter mode 4: three formant voices in parallel on the same input, their outputs added. Each voice
// has its own vowel, character, resonance, glide, pan and level (QvVowel_UnitProcess). A voice's switch
// fades it in or out over floor (rate x 0.0006) steps of its on/off ramp, of which voice 1 takes two per
// block and voices 2 and 3 three; a voice that is off is held reset, so switching it on makes its
// formants glide up from 0 Hz while it fades in.
//
// The mode runs at the host rate, reports no latency, ignores the tempo and owns no modulation targets
// of its own: each voice renders its own. Parameters arrive on any thread and are stored; the audio
// thread takes them at the start of each block.
class QvTarvex_FilterModeEngine_Vowel : public QvTarvex_FilterMode_Base
{
public:
    static constexpr int numUnits = 3;

    QvTarvex_FilterModeEngine_Vowel();

    void initialise() override;
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() noexcept override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context, const juce::AudioBuffer<float>& modSource,
                  float ppqPosition, bool isPlaying, int numSamples) noexcept override;
    void setModulationBuffers (float* const* channels, int numSamples, int numChannels) override;
    void renderModulation (const juce::AudioBuffer<float>&, int) noexcept override {}

    // localIndex: the position of the ID in getParameterIds(): per voice "_onoff" and then the voice's
    // twelve IDs.
    void setParameter (int localIndex, float value) noexcept override;

private:
    void setOnOffRamps (int steps) noexcept;

    std::unique_ptr<QvVowel_UnitProcess> units[numUnits];
    std::array<std::atomic<bool>, numUnits> unitOn { { { true }, { false }, { false } } };
    juce::SmoothedValue<float> unitOnOff[numUnits];
    float addedGain[numUnits] {};   // the weight each voice was last added to the sum with
    juce::AudioBuffer<float> inputBuffer, sumBuffer, unitBuffer;
};
