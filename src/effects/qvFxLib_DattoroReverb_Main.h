#pragma once

#include "shared_dsp/SampleDelayLine.h"
#include "shared_dsp/WaveShape.h"
#include "qvFx_FxUnitBase.h"

#include <vector>

// Effect type 11: a plate reverb of the figure-of-eight kind. Left and right are summed to mono,
// pre-delayed (0..0.5 s), low-passed and diffused by four all-passes, then fed into a tank of two
// cross-coupled halves; each half is a slowly modulated all-pass, a delay, a damping low-pass, the
// decay gain, a second all-pass, a second delay and a saturating decay stage, and the left and right
// outputs are taken inside the halves (through a 50 Hz high-pass).
//
// Every tank length is given at 44.1 kHz and scales with the rate; the input diffusers keep their
// sample counts at every rate. The damping low-pass and the output high-passes are the slot's filter
// bank entries 2, 3 and 0, 1, set every block, so a switch to this type never runs on the coefficients
// another type left there. A transport start while the slot runs this type clears the tail.
class qvFxLib_DattoroReverb_Main : public qvFx_FxUnitBase
{
public:
    qvFxLib_DattoroReverb_Main();

    void reset() noexcept override;
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context, FxSlotResources& slot) noexcept override;
    void setParameter (int localIndex, float value) noexcept override;
    void clearDelayMemory() noexcept override { reset(); }

    // An all-pass around a plain delay of n samples.
    struct Diffuser
    {
        void resize (double sampleRate, float seconds);
        void clear() noexcept;

        float process (float x) noexcept
        {
            const auto d = ring[(size_t) position];
            const auto w = g * d + x + 1.0e-25f;
            ring[(size_t) position] = w;

            if (++position >= n)
                position = 0;

            return d - g * w;
        }

        std::vector<float> ring;
        int n = 1, position = 0;
        float g = 0.5f;
    };

    struct Delay
    {
        void resize (double sampleRate, float seconds);
        void clear() noexcept;

        float process (float x) noexcept
        {
            const auto y = ring[(size_t) position];
            ring[(size_t) position] = x;

            if (++position >= n)
                position = 0;

            return y;
        }

        std::vector<float> ring;
        int n = 1, position = 0;
    };

    // An all-pass whose delay a 0.1 Hz wave moves between L - 16 and L samples, read with first-order
    // all-pass interpolation and updated every 16 samples.
    struct ModulatedAllpass
    {
        void resize (double sampleRate, float seconds);
        void clear() noexcept;
        void updateDelay() noexcept;

        float process (float x, float cross) noexcept
        {
            phase += increment;

            if (phase >= 1.0f)
                phase -= 1.0f;

            if (--countdown <= 0)
                updateDelay();

            // delay is 1..length, so each read position needs at most one wrap.
            auto p = write - delay;
            p += p < 0 ? length : 0;
            auto q = p - 1;
            q += q < 0 ? length : 0;

            const auto a = c * ring[(size_t) p] + ring[(size_t) q] - c * s;
            s = a + 1.0e-25f;
            const auto w = a * g + cross + x;
            ring[(size_t) write] = w;

            if (++write >= length)
                write = 0;

            return a - w * g;
        }

        std::vector<float> ring;
        int length = 1, write = 0, delay = 1, countdown = 0;
        float c = 1.0f, s = 0.0f, g = 0.7f;
        float rate = 1000.0f, excursion = 0.016f, base = 0.0f;
        float phase = 0.0f, increment = 0.0001f;
        const WaveShapeTable<128>* wave = nullptr;
    };

    // Sample counts of the elements, for tests.
    int getPreDelaySamples() const noexcept { return preDelay.delaySamples; }
    const Diffuser& getInputDiffuser (int i) const noexcept { return inputDiffusers[(size_t) i]; }
    const Diffuser& getTankDiffuser (int i) const noexcept { return i == 0 ? tankDiffuserL : tankDiffuserR; }
    const ModulatedAllpass& getModulatedAllpass (int i) const noexcept { return i == 0 ? allpassL : allpassR; }
    const Delay& getTankDelay (int i) const noexcept { return tankDelays[(size_t) i]; }
    float getDecayTarget() const noexcept { return decay.getTargetValue(); }
    float getDampingTarget() const noexcept { return damping.getTargetValue(); }

private:
    void runInputStage (float* data, int n) noexcept;
    void runTank (float* left, float* right, int n, BlockRampSpan decaySpan, FxFilterBank& bank) noexcept;

    juce::dsp::ProcessSpec spec { 1000.0, 10, 2 };
    float gain = 1.0f;
    juce::AudioBuffer<float> workBlock;
    juce::AudioBuffer<float> preDelayScratch;   // the old tap while the pre-delay moves

    // Input stage.
    std::array<Diffuser, 4> inputDiffusers;
    float lowPassB = 0.0f, lowPassA1 = 0.0f, lowPassState = 0.0f;
    SampleDelayLine preDelay;
    juce::SmoothedValue<float> preDelayControl { 0.0f };

    // Tank: L0, L1 on the left half, L2, L3 on the right.
    Diffuser tankDiffuserL, tankDiffuserR;
    ModulatedAllpass allpassL, allpassR;
    std::array<Delay, 4> tankDelays;
    float crossL = 0.0f, crossR = 0.0f;
    bool bankStatesStale = true;
    juce::SmoothedValue<float> decay { 0.5f };
    juce::SmoothedValue<float> damping { 0.5f };

    WaveShapeTable<128> modulationWave;
};
