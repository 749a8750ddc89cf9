#pragma once

#include "shared_dsp/WaveShape.h"
#include "FxOnePoleLowPass.h"
#include "qvFx_FxUnitBase.h"

// Effect type 9: the block times a low-frequency wave of seven shapes (0.1..12 Hz, never synced). With
// "Width" above 0 the right channel's wave is shifted by up to half a cycle, which turns the tremolo
// into an auto-pan. The modulation passes a 5 Hz low-pass that softens the edges of the square and the
// ramps; the wet signal is input x w (phase) x 1.3 x gain. A switch to this type restarts the wave.
class qvFxLib_TremoloPanner : public qvFx_FxUnitBase
{
public:
    static constexpr int numWaves = 7;

    qvFxLib_TremoloPanner();

    void reset() noexcept override;
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context, FxSlotResources& slot) noexcept override;
    void setParameter (int localIndex, float value) noexcept override;

private:
    void renderPhases (float* phases, int n) noexcept;
    void mapThroughWave (float* data, int n) const noexcept;

    juce::dsp::ProcessSpec spec { 48000.0, 512, 2 };
    juce::SmoothedValue<float> rate { 0.1f };
    float rateSampleRate = 48000.0f, inverseRateSampleRate = 1.0f / 48000.0f;
    float phase = 0.0f;
    juce::SmoothedValue<float> width { 0.0f };
    float gain = 1.0f;
    juce::AudioBuffer<float> modulation;
    int wave = 0;
    std::array<WaveShapeTable<64>, numWaves> waves;
    WaveShapeTable<256> fineWave;   // wave 4, whose curve needs the finer table
    FxOnePoleLowPass smoothing;
};
