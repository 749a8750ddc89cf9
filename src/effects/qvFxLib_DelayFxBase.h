#pragma once

#include "qvFx_FxUnitBase.h"

// The delay line that the delays and the chorus, flanger and comb build on: a ring over a view of the
// slot's shared memory, written one sample at a time and read at a fractional delay through a
// first-order all-pass.
//
// The line never reads memory that it has not written since it was last cleared: such reads give 0, as
// if the memory had been zeroed. Clearing is therefore a counter reset, whatever the line's length, so a
// transport start or a type change never zeroes megabytes on the audio thread, and the memory may hold
// whatever another unit of the slot left there. What the line received first after a clear comes out of
// it over its first 256 samples on an S-shaped course, so the signal reaching the read position (the
// slot switched on, a transport start) starts without a step. Delays are clamped to 1..length-2
// samples, so no read leaves the ring.
class qvFxLib_DelayFxBase : public qvFx_FxUnitBase
{
public:
    FxMemoryNeeds getMemoryNeeds() const noexcept override { return needs; }
    void useSharedMemory (const FxSharedMemory& memory) noexcept override;
    void clearDelayMemory() noexcept override;

    int getDelayLength() const noexcept { return delayLength; }

protected:
    explicit qvFxLib_DelayFxBase (FxMemoryNeeds memoryNeeds) : needs (memoryNeeds) {}

    // The ring of each channel spans the first lengthSamples samples of the view (at most all but one),
    // with the write position at its last sample; the line counts as cleared.
    void setDelayLength (bool stereo, int lengthSamples) noexcept;

    // The sample delaySamples before the write position (1 = the last one written), read through a
    // first-order all-pass: y = c x[-d] + x[-d-1] - c y[-1]. fresh is the number of samples written since
    // the last clear, at this sample; anything older reads as 0.
    forcedinline float readAllpassInterpolated (int channel, int delaySamples, float coefficient, float& state, int fresh) const noexcept
    {
        const auto* start = startPtr[(size_t) channel];
        const auto* p = writePtr[(size_t) channel] - delaySamples;

        if (p < start)
            p += delayLength;

        const auto* q = p - 1;

        if (q < start)
            q = p + delayLength - 1;

        const auto newer = onset (fresh - delaySamples) * *p;
        const auto older = onset (fresh - delaySamples - 1) * *q;
        const auto y = coefficient * newer + older - coefficient * state;
        state = y;
        return y;
    }

    // The same fractional position read by linear interpolation, c x[-d] + (1 - c) x[-d-1]: what the
    // all-pass read settles on for a slow signal, to start a new read's state from.
    float readLinear (int channel, int delaySamples, float coefficient, int fresh) const noexcept
    {
        const auto* start = startPtr[(size_t) channel];
        const auto* p = writePtr[(size_t) channel] - delaySamples;

        if (p < start)
            p += delayLength;

        const auto* q = p - 1;

        if (q < start)
            q = p + delayLength - 1;

        const auto newer = onset (fresh - delaySamples) * *p;
        const auto older = onset (fresh - delaySamples - 1) * *q;
        return coefficient * newer + (1.0f - coefficient) * older;
    }

    // The weight of the k-th sample written since the last clear (none before it).
    static constexpr int onsetLength = 256;

    forcedinline static float onset (int k) noexcept
    {
        if (k >= onsetLength)
            return 1.0f;

        if (k < 0)
            return 0.0f;

        const auto t = (float) (k + 1) / (float) onsetLength;
        return t * t * (3.0f - 2.0f * t);
    }

    forcedinline void write (int channel, float value) noexcept
    {
        auto*& w = writePtr[(size_t) channel];
        *w = value;

        if (++w >= endPtr[(size_t) channel])
            w = startPtr[(size_t) channel];
    }

    // Whole delay and all-pass coefficient of a delay in samples, kept inside the ring.
    void splitDelay (float samples, int& whole, float& coefficient) const noexcept
    {
        const auto limited = juce::jlimit (1.0f, (float) (delayLength - 2), samples);
        const auto floorValue = std::floor (limited);
        whole = (int) floorValue;
        coefficient = 1.0f - (limited - floorValue);
    }

    // After a block of n samples.
    void advanceFresh (int n) noexcept { freshSamples = juce::jmin (freshSamples + n, delayLength + 1); }

    bool hasLine() const noexcept { return delayLength > 3; }

    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    int delayLength = 0;
    int freshSamples = 0;
    int numLineChannels = 0;
    std::array<float*, 2> startPtr {}, endPtr {}, writePtr {};

    // The view of the slot's second memory (the reverse delay's segment store).
    std::array<float*, 2> secondLine {};
    int secondSamples = 0;

private:
    const FxMemoryNeeds needs;
    std::array<float*, 2> view {};
    int viewSamples = 0;
};
