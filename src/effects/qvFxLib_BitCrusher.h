#pragma once

#include "qvFx_FxUnitBase.h"

// Effect type 16: amplitude quantisation to 2..14 bits in four modes, a tiny dither, the shared sine
// drive and the slot's tone pair (button "lphp" chooses whether the cutoff knob moves the low-pass or
// the high-pass).
//   Mode 0: plain rounding; |x| < 0.01 becomes exactly 0.
//   Mode 1: error feedback (the rounding error is carried into the next sample), with a leak for tiny
//           values and sample-and-hold at rates of 88.2 kHz and above.
//   Mode 2: the quantised magnitude: a rectifying crusher that adds the octave above its input.
//   Mode 3: mode 1 with silence passed as exact silence and rounding half up.
class qvFxLib_BitCrusher : public qvFx_FxUnitBase
{
public:
    qvFxLib_BitCrusher();

    void reset() noexcept override;
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context, FxSlotResources& slot) noexcept override;
    void setParameter (int localIndex, float value) noexcept override;

    int getMode() const noexcept { return mode; }
    int getBits() const noexcept { return bits; }
    int getDecimation() const noexcept { return decimation; }

private:
    void drawDither (int n, float scale) noexcept;
    void quantisePlain (float* data, int n) const noexcept;
    void quantiseMagnitude (float* data, int n) const noexcept;
    template <bool variant>
    void quantiseWithFeedback (float* const* data, int channels, int n) noexcept;

    double sampleRate = 44100.0;
    juce::uint32 maximumBlockSize = 512, numChannels = 2;
    int mode = 0;
    bool modeChanged = false;
    int bits = 16;
    float levels = 65535.0f;
    float noiseAmplitude = 0.001f;
    std::array<float, 2> accumulators {}, lastOutputs {};
    juce::AudioBuffer<float> noise;
    juce::SmoothedValue<float> drive { 1.0f };
    juce::Random random { 0x5eed };   // a fixed seed: a render comes out the same every time
    bool highPassMode = false;
    KnobGlide cutoff { 0.5f };
    int decimation = 1;
};
