/*
 * Lays a delay ring over shared memory that the slot provides, holding only pointers into it.
 * useSharedMemory takes the channel pointers and sizes, then setDelayLength derives each channel's
 * start, end and write pointers. clearDelayMemory here only zeroes the freshSamples count.
 */
#include "qvFxLib_DelayFxBase.h"

void qvFxLib_DelayFxBase::useSharedMemory (const FxSharedMemory& memory) noexcept
{
    const auto channels = juce::jlimit (0, 2, memory.numChannels);
    const auto samples = memory.lineA != nullptr ? memory.samplesA : 0;

    // Moved to another view of the same size (the slot's other lane), the ring keeps its length and
    // channels; any other view starts it over the whole view.
    const auto moved = samples == viewSamples && channels == numLineChannels && delayLength > 0;
    // These are read before the pointers below are cleared.
    const auto keptStereo = startPtr[1] != nullptr;
    const auto keptLength = delayLength;

    numLineChannels = channels;
    view = {};
    secondLine = {};

    for (int ch = 0; ch < numLineChannels; ++ch)
    {
        view[(size_t) ch] = memory.lineA != nullptr ? memory.lineA[ch] : nullptr;
        secondLine[(size_t) ch] = memory.lineB != nullptr ? memory.lineB[ch] : nullptr;
    }

    viewSamples = samples;
    secondSamples = memory.lineB != nullptr ? memory.samplesB : 0;

    if (moved)
        setDelayLength (keptStereo, keptLength);
    else
        setDelayLength (numLineChannels == 2, viewSamples - 1);
}

void qvFxLib_DelayFxBase::setDelayLength (bool stereo, int lengthSamples) noexcept
{
    // A view of 0 or 1 samples leaves the length at 0 and every pointer null.
    delayLength = viewSamples > 1 ? juce::jlimit (0, viewSamples - 1, lengthSamples) : 0;
    startPtr = endPtr = writePtr = {};

    if (delayLength > 0)
    {
        for (int ch = 0; ch < (stereo ? 2 : 1); ++ch)
        {
            auto* start = view[(size_t) ch];

            // A null right line leaves startPtr[1] null, which useSharedMemory later reads as
            // mono.
            if (start == nullptr)
                continue;

            startPtr[(size_t) ch] = start;
            endPtr[(size_t) ch] = start + delayLength;
            writePtr[(size_t) ch] = start + delayLength - 1;
        }
    }

    clearDelayMemory();
}

void qvFxLib_DelayFxBase::clearDelayMemory() noexcept
{
    freshSamples = 0;
}
