#pragma once

#include "shared_dsp/BlockRamp.h"
#include "shared_dsp/TptFilterSection.h"

#include <juce_dsp/juce_dsp.h>

// The three-band equaliser after the dry/wet mix: a low peak (Q 0.5, 20 to 300 Hz), a mid peak (Q 0.73,
// 160 Hz to 10 kHz) and a high shelf (Q 0.71, 1 to 20 kHz), each -12 to +12 dB, with the responses of
// the framework's (audio EQ cookbook) peak and shelf designs. Gains and frequencies ramp over
// floor (rate x 0.0004) blocks, and only in blocks in which the equaliser runs. The bands run on the
// trapezoidal state-variable structure (TptFilterSection), whose states stay valid as the design moves;
// while a band ramps, its gain and frequency move sample by sample across each block and the band is
// redesigned at every sample, so a moving gain or frequency never clicks, even where the band barely
// touches the signal.
//
// The filters are designed at the host's rate, and every design frequency is kept below Nyquist (the
// 20 kHz shelf top lies above half of any rate under 40 kHz).
//
// setParameter runs on whichever thread changed the parameter and only stores targets; the audio thread
// applies them in updateCoefficients.
class QvTarvex_Eq
{
public:
    QvTarvex_Eq();

    void initialise();
    void prepare (double sampleRate);
    // localIndex: the position of the ID in getParameterIds() (per band its gain, then its frequency);
    // other indices change nothing.
    void setParameter (int localIndex, float value) noexcept;
    void parameterChanged (const juce::String& id, float value);
    const juce::StringArray& getParameterIds() const noexcept { return parameterIds; }
    void updateCoefficients (int rampSteps = 1) noexcept;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept;
    void reset() noexcept;

    static constexpr int numBands = 3;

private:
    enum class Shape { peak, highShelf };

    struct Band
    {
        Band (Shape, float q, float lowest, float highest);

        TptFilterSection::Design design (double sampleRate, float hz, float gainFactor) const noexcept;
        TptFilterSection::Design design (double sampleRate) const noexcept
        {
            return design (sampleRate, frequency.getCurrentValue(), gain.getCurrentValue());
        }

        const Shape shape;
        const float q;
        const float lowest, highest;
        TptFilterSection filter;
        juce::SmoothedValue<float> gain { 0.0f };
        juce::SmoothedValue<float> frequency { 100.0f };
        BlockRampSpan gainSpan, frequencySpan;   // this block's ramp, heard per sample
        bool ramping = false;
        std::atomic<float> gainTarget { 1.0f };
        std::atomic<float> frequencyTarget;
    };

    const juce::StringArray parameterIds;
    double eqSampleRate = 44100.0;
    Band bands[numBands];   // low, mid, high
};
