#pragma once

#include "QvModEngine_UnitBase.h"
#include "shared_dsp/QvMod_RateClock.h"
#include "shared_dsp/WaveShape.h"

// Modulator kind 0: a unipolar periodic signal from seven table waves or a random sample-and-hold, at a
// free rate (0.01..20 Hz) or a tempo-synced note value, with a phase offset. With sync on and the host
// playing, every block starts on the phase that the host position dictates.
class QvMod_LFO : public QvModEngine_UnitBase
{
public:
    static constexpr int sampleAndHoldWave = 7;

    explicit QvMod_LFO (int modSlotIndex);

    void timerCallback() override;
    void initialise() override;
    void reset() override;
    void setBpm (float bpm) override;
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (float* dest, const juce::dsp::ProcessContextReplacing<float>& audio,
                  float ppqPosition, bool isPlaying, int numSamples) noexcept override;
    void setParameter (int localIndex, float value) noexcept override;

    // The held sample-and-hold level.
    juce::Value getDisplayValue() override;
    void syncToPpq (float ppq) override;

private:
    void readParameters() noexcept;
    void renderSampleAndHold (float* dest, int numSamples) noexcept;
    void renderTableWave (float* dest, int numSamples) noexcept;

    std::atomic<int> waveParam { 0 };
    std::atomic<float> rateParam { 0.5f };
    std::atomic<bool> syncParam { false };
    std::atomic<float> offsetParam { 0.0f };

    int waveIndex = 0;
    std::array<WaveShapeTable<128>, 7> shapeTables;
    QvMod_RateClock clock;
    float heldLevel = 0.0f;
    float phaseToPublish = 0.0f;

    juce::Value heldLevelValue { juce::var (1.0) };
    std::atomic<float> publishedHeldLevel { 0.0f };
    std::atomic<bool> heldLevelPublished { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvMod_LFO)
};
