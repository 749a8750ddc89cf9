#include "qvFxLib_DelayFxBase.h"

void qvFxLib_DelayFxBase::useSharedMemory (const FxSharedMemory& memory) noexcept
{
    numLineChannels = juce::jlimit (0, 2, memory.numChannels);
    view = {};
    secondLine = {};

    for (int ch = 0; ch < numLineChannels; ++ch)
    {
        view[(size_t) ch] = memory.lineA != nullptr ? memory.lineA[ch] : nullptr;
        secondLine[(size_t) ch] = memory.lineB != nullptr ? memory.lineB[ch] : nullptr;
    }

    viewSamples = memory.lineA != nullptr ? memory.samplesA : 0;
    secondSamples = memory.lineB != nullptr ? memory.samplesB : 0;

    setDelayLength (numLineChannels == 2, viewSamples - 1);
}

void qvFxLib_DelayFxBase::setDelayLength (bool stereo, int lengthSamples) noexcept
{
    delayLength = viewSamples > 1 ? juce::jlimit (0, viewSamples - 1, lengthSamples) : 0;
    startPtr = endPtr = writePtr = {};

    if (delayLength > 0)
    {
        for (int ch = 0; ch < (stereo ? 2 : 1); ++ch)
        {
            auto* start = view[(size_t) ch];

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
