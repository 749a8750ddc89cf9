#pragma once

#include <juce_dsp/juce_dsp.h>

// A one-pole envelope coefficient for a time constant at a sample rate: coefficient = exp (-1 / (t x rate)).
class EnvDetectorForLimiter
{
public:
    EnvDetectorForLimiter (float timeSeconds, float sampleRate);
    virtual ~EnvDetectorForLimiter() = default;

    virtual void setTime (float seconds);
    virtual float getTime() const { return time; }
    virtual void setSampleRate (float rate);
    virtual float getSampleRate() const { return sampleRate; }
    virtual void updateCoefficient();

    float getCoefficient() const noexcept { return coefficient; }

protected:
    float sampleRate = 44100.0f;
    float time = 0.001f;
    float coefficient = 0.97f;
};

// A look-ahead peak limiter with a fixed ceiling. Each output sample is the input from `lookahead`
// samples earlier, scaled by a gain that has already seen the peaks up to the current input: the peak
// detector holds each peak for the look-ahead, the envelope rises towards it with the attack time (equal
// to the look-ahead) and falls with the release time, and the gain is ceiling / envelope. The detector
// never goes below the ceiling, so the gain never exceeds 1: a signal below the ceiling passes unchanged,
// delayed by exactly `lookahead` samples, which the engine adds to the plug-in's latency.
//
// prepare, setAttack, setRelease and setCeiling run outside the audio thread (the ring may grow there);
// process and reset run on the audio thread and allocate nothing.
class QvLimiter
{
public:
    QvLimiter();

    void prepare (const juce::dsp::ProcessSpec& spec);
    void setAttack (float seconds);
    void setRelease (float seconds);
    void setCeiling (float dB);
    void reset() noexcept;
    void process (const juce::dsp::ProcessContextReplacing<float>& context, int numSamples) noexcept;

    // While the limiter is switched off: only writes the block into the delay line, so that switching
    // it on finds the recent past there and its delayed output can take over without a gap.
    void track (const juce::dsp::AudioBlock<float>& block, int numSamples) noexcept;

    // Restarts the peak detector from what waits in the delay line (at least the ceiling), keeping the
    // line itself: the switch on, whose delayed output must continue the signal.
    void restartDetector() noexcept;

    int getLookahead() const noexcept { return lookahead; }
    float getCeilingGain() const noexcept { return ceilingGain; }

    // The distance to the target shrinks to 1% after the envelope's time.
    class FastEnvelope : public EnvDetectorForLimiter
    {
    public:
        using EnvDetectorForLimiter::EnvDetectorForLimiter;
        void updateCoefficient() override;
    };

private:
    void allocate (int blockSize);

    juce::dsp::ProcessSpec processSpec { 1000.0, 10, 2 };
    float ceilingDb = 0.0f;
    float ceilingGain = 1.0f;
    int lookahead = 0;
    int holdCounter = 0;
    float heldPeak = 1.0f;
    FastEnvelope attackEnvelope { 0.001f, 44100.0f };
    FastEnvelope releaseEnvelope { 0.001f, 44100.0f };
    float envelope = 1.0f;
    int ringMask = 1023;
    int writeIndex = 0;

    juce::AudioBuffer<float> inputCopy, ring, gainBuffer, peakBuffer, magnitudeBuffer;
};
