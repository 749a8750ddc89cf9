#pragma once

// Drives one filter mode the way the main engine does: the defaults announced, the shared target
// buffer handed over, prepared, then blocks processed in place with a chosen MOD1 signal (MOD2 silent).
#include "filters/QvTarvex_FilterMode_Base.h"
#include "processor/QvParamTable.h"

#include <gtest/gtest.h>

#include <functional>

namespace qvtest
{
class FilterModeRig
{
public:
    // MOD1 (0..1) at an absolute sample position and that sample's offset within its block.
    using Modulation = std::function<float (juce::int64 position, int indexInBlock)>;

    FilterModeRig (std::unique_ptr<QvTarvex_FilterMode_Base> modeToDrive, const juce::String& prefix,
                   double sampleRate, int maxBlockSize = 1024)
        : mode (std::move (modeToDrive)), rate (sampleRate), maxBlock (maxBlockSize),
          targets (10, maxBlockSize), modSource (2, maxBlockSize)
    {
        const QvParamTable table;

        for (int i = 0; i < QvParamTable::numParams; ++i)
            if (table.paramIds[i].startsWith (prefix))
                mode->parameterChanged (table.paramIds[i], table.getDefault (i));

        mode->setModulationBuffers (targets.getArrayOfWritePointers(), maxBlock, targets.getNumChannels());
        mode->prepare ({ rate, (juce::uint32) maxBlock, 2 });
        modSource.clear();
    }

    void set (const juce::String& id, float raw) { mode->parameterChanged (id, raw); }

    // Processes audio in place in blocks of blockSize (the last one shorter).
    void run (juce::AudioBuffer<float>& audio, int blockSize, const Modulation& mod1 = {})
    {
        for (int start = 0; start < audio.getNumSamples(); start += blockSize)
            runBlock (audio, start, juce::jmin (blockSize, audio.getNumSamples() - start), mod1);
    }

    void runBlock (juce::AudioBuffer<float>& audio, int start, int n, const Modulation& mod1 = {})
    {
        for (int i = 0; i < n; ++i)
            modSource.setSample (0, i, mod1 ? mod1 (position + i, i) : 0.0f);

        juce::dsp::AudioBlock<float> block (audio.getArrayOfWritePointers(), 2, (size_t) start, (size_t) n);
        mode->process (juce::dsp::ProcessContextReplacing<float> (block), modSource, 0.0f, false, n);
        position += n;
    }

    std::unique_ptr<QvTarvex_FilterMode_Base> mode;
    const double rate;
    const int maxBlock;
    juce::AudioBuffer<float> targets, modSource;
    juce::int64 position = 0;
};

inline juce::AudioBuffer<float> constantSignal (int numSamples, float value)
{
    juce::AudioBuffer<float> b (2, numSamples);

    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (b.getWritePointer (ch), value, numSamples);

    return b;
}

inline juce::AudioBuffer<float> noiseSignal (int numSamples, float level, int seed = 1)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> b (2, numSamples);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < numSamples; ++i)
            b.setSample (ch, i, level * (2.0f * random.nextFloat() - 1.0f));

    return b;
}

inline float maxDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float d = 0.0f;

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            d = std::max (d, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));

    return d;
}

// The latency a mode's 2x oversampler reports, truncated, straight from the framework.
inline int oversamplerLatency()
{
    juce::dsp::Oversampling<float> reference (2, 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, false);
    reference.initProcessing (512);
    return (int) reference.getLatencyInSamples();
}
} // namespace qvtest
