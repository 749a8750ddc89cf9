#include "QvLimiter.h"
#include <algorithm>

EnvDetectorForLimiter::EnvDetectorForLimiter (float timeSeconds, float rate)
    : sampleRate (rate > 0.0f ? rate : 44100.0f), time (timeSeconds)
{
    const auto c = std::exp (-1.0 / ((double) time * (double) sampleRate));
    coefficient = std::isfinite (c) ? (float) c : 0.97f;
}

void EnvDetectorForLimiter::setTime (float seconds)
{
    time = seconds;
    updateCoefficient();
}

void EnvDetectorForLimiter::setSampleRate (float rate)
{
    sampleRate = rate;
    updateCoefficient();
}

void EnvDetectorForLimiter::updateCoefficient()
{
    const auto c = std::exp (-1.0 / ((double) time * (double) sampleRate));
    coefficient = std::isfinite (c) ? (float) c : 0.97f;
}

void QvLimiter::FastEnvelope::updateCoefficient()
{
    const auto c = std::pow (0.01, 1.0 / ((double) time * (double) sampleRate));
    coefficient = std::isfinite (c) ? (float) c : 0.009f;
}

QvLimiter::QvLimiter()
{
    attackEnvelope.updateCoefficient();
    releaseEnvelope.updateCoefficient();
    processSpec = { 1000.0, 10, 2 };
    attackEnvelope.setSampleRate (1000.0f);
    releaseEnvelope.setSampleRate (1000.0f);
    attackEnvelope.setTime (0.001f);
    releaseEnvelope.setTime (0.01f);
    lookahead = (int) (attackEnvelope.getSampleRate() * 0.001f);
    allocate ((int) processSpec.maximumBlockSize);
    reset();
}

void QvLimiter::allocate (int blockSize)
{
    // The ring holds the look-ahead and one more sample, in a power-of-two size so that its index wraps
    // with a mask; at least 1024 samples.
    const auto ringSize = (int) juce::nextPowerOfTwo (juce::jmax (1024, lookahead + 1));
    const auto length = juce::jmax (1024, blockSize);

    ringMask = ringSize - 1;
    inputCopy.setSize (2, length);
    ring.setSize (2, ringSize);
    gainBuffer.setSize (1, length);
    peakBuffer.setSize (1, length);
    magnitudeBuffer.setSize (2, length);
}

void QvLimiter::prepare (const juce::dsp::ProcessSpec& spec)
{
    processSpec = spec;

    if (! (processSpec.sampleRate > 0.0))
        processSpec.sampleRate = 44100.0;

    attackEnvelope.setSampleRate ((float) processSpec.sampleRate);
    releaseEnvelope.setSampleRate ((float) processSpec.sampleRate);
    allocate ((int) processSpec.maximumBlockSize);
    reset();
}

void QvLimiter::setAttack (float seconds)
{
    lookahead = juce::jmax (0, (int) (attackEnvelope.getSampleRate() * seconds));
    attackEnvelope.setTime (seconds);

    if (lookahead > ringMask)
    {
        allocate ((int) processSpec.maximumBlockSize);
        reset();
    }
}

void QvLimiter::setRelease (float seconds)
{
    releaseEnvelope.setTime (seconds);
}

void QvLimiter::setCeiling (float dB)
{
    ceilingDb = dB;
    ceilingGain = dB <= -100.0f ? 0.0f : std::pow (10.0f, dB / 20.0f);
}

void QvLimiter::reset() noexcept
{
    for (auto* b : { &inputCopy, &ring, &gainBuffer, &peakBuffer, &magnitudeBuffer })
        b->clear();

    heldPeak = envelope = ceilingGain;
    holdCounter = 0;
    writeIndex = 0;
}

namespace
{
// Copies count samples out of a power-of-two ring from position start on, wrapping at its end.
void readRing (const float* ring, int mask, int start, float* dest, int count) noexcept
{
    const auto first = juce::jmin (count, mask + 1 - start);
    std::copy (ring + start, ring + start + first, dest);
    std::copy (ring, ring + (count - first), dest + first);
}

// Writes count samples into the ring from position start on; of more than the ring holds, only the
// last ones remain, as if written one by one.
void writeRing (float* ring, int mask, int start, const float* source, int count) noexcept
{
    const auto size = mask + 1;

    if (count > size)
    {
        start = (start + count - size) & mask;
        source += count - size;
        count = size;
    }

    const auto first = juce::jmin (count, size - start);
    std::copy (source, source + first, ring + start);
    std::copy (source + first, source + count, ring);
}
} // namespace

void QvLimiter::process (const juce::dsp::ProcessContextReplacing<float>& context, int numSamples) noexcept
{
    auto& block = context.getOutputBlock();
    const auto channels = juce::jmin ((int) block.getNumChannels(), 2);
    numSamples = juce::jmin (numSamples, (int) block.getNumSamples(), inputCopy.getNumSamples());

    if (channels <= 0 || numSamples <= 0)
        return;

    for (int ch = 0; ch < channels; ++ch)
    {
        inputCopy.copyFrom (ch, 0, block.getChannelPointer ((size_t) ch), numSamples);
        juce::FloatVectorOperations::abs (magnitudeBuffer.getWritePointer (ch), inputCopy.getReadPointer (ch), numSamples);
    }

    auto* peak = peakBuffer.getWritePointer (0);

    if (channels == 2)
        juce::FloatVectorOperations::max (peak, magnitudeBuffer.getReadPointer (0), magnitudeBuffer.getReadPointer (1), numSamples);
    else
        juce::FloatVectorOperations::copy (peak, magnitudeBuffer.getReadPointer (0), numSamples);

    // A non-finite value must not leave the detector at 0 (which would turn into a huge boost) or stuck
    // at infinity: it restarts at the ceiling, where the gain is 1.
    if (! std::isfinite (envelope) || ! std::isfinite (heldPeak))
    {
        envelope = heldPeak = ceilingGain;
        holdCounter = 0;
    }

    // A non-finite magnitude counts as silence.
    auto blockPeak = 0.0f;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto magnitude = std::isfinite (peak[i]) ? peak[i] : 0.0f;
        peak[i] = magnitude;
        blockPeak = juce::jmax (blockPeak, magnitude);
    }

    // At rest (the detector at the ceiling) a block that stays below the ceiling leaves the detector
    // where it is and the gain at exactly 1: only the hold count moves, as the loop below would move it.
    const auto atRest = ceilingGain > 0.0f && envelope == ceilingGain && heldPeak == ceilingGain
                     && blockPeak <= ceilingGain;

    if (atRest)
    {
        if (lookahead <= 0)
        {
            holdCounter = 0;
        }
        else
        {
            const auto firstRestart = holdCounter < lookahead ? lookahead - holdCounter : 1;
            holdCounter = numSamples < firstRestart ? holdCounter + numSamples : (numSamples - firstRestart) % lookahead;
        }
    }
    else
    {
        auto* gain = gainBuffer.getWritePointer (0);
        const auto attack = attackEnvelope.getCoefficient();
        const auto release = releaseEnvelope.getCoefficient();

        for (int i = 0; i < numSamples; ++i)
        {
            const auto x = juce::jmax (ceilingGain, peak[i]);

            if (++holdCounter >= lookahead || x > heldPeak)
            {
                heldPeak = x;
                holdCounter = 0;
            }

            const auto k = heldPeak > envelope ? attack : release;
            envelope = heldPeak + (envelope - heldPeak) * k;
            gain[i] = envelope;
        }

        for (int i = 0; i < numSamples; ++i)
            gain[i] = gain[i] > 0.0f ? ceilingGain / gain[i] : 0.0f;
    }

    // The output is the input delayed through the ring: lookahead samples (a whole ring at 0, where
    // each position is read before it is written).
    const auto delay = lookahead > 0 ? lookahead : ringMask + 1;
    const auto fromRing = juce::jmin (numSamples, delay);
    const auto readStart = (writeIndex - delay) & ringMask;

    for (int ch = 0; ch < channels; ++ch)
    {
        auto* out = block.getChannelPointer ((size_t) ch);
        const auto* in = inputCopy.getReadPointer (ch);
        auto* history = ring.getWritePointer (ch);

        readRing (history, ringMask, readStart, out, fromRing);
        std::copy (in, in + (numSamples - fromRing), out + fromRing);
        writeRing (history, ringMask, writeIndex, in, numSamples);

        if (! atRest)
            juce::FloatVectorOperations::multiply (out, gainBuffer.getReadPointer (0), numSamples);
    }

    writeIndex = (writeIndex + numSamples) & ringMask;
}

void QvLimiter::track (const juce::dsp::AudioBlock<float>& block, int numSamples) noexcept
{
    const auto channels = juce::jmin ((int) block.getNumChannels(), 2, ring.getNumChannels());
    numSamples = juce::jmin (numSamples, (int) block.getNumSamples());

    if (channels <= 0 || numSamples <= 0)
        return;

    for (int ch = 0; ch < channels; ++ch)
        writeRing (ring.getWritePointer (ch), ringMask, writeIndex, block.getChannelPointer ((size_t) ch), numSamples);

    writeIndex = (writeIndex + numSamples) & ringMask;
}

void QvLimiter::restartDetector() noexcept
{
    // The samples still to leave the line have not been seen by the detector: it starts at their peak,
    // as if it had settled there, so that they leave limited.
    auto peak = ceilingGain;

    for (int ch = 0; ch < ring.getNumChannels(); ++ch)
    {
        const auto* history = ring.getReadPointer (ch);

        for (int i = 1; i <= lookahead; ++i)
        {
            const auto x = std::abs (history[(writeIndex - i) & ringMask]);

            if (std::isfinite (x))
                peak = juce::jmax (peak, x);
        }
    }

    heldPeak = envelope = peak;
    holdCounter = 0;
}
