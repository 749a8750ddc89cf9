#pragma once

// Drives a modulator bank the way the main engine does: it reads tempo and transport from a play head
// once per block, hands a new tempo to the bank, restarts the step units at a transport start and
// renders the block, while the fake play head advances with the rendered samples.
#include "engine/QvModEngine.h"
#include "processor/QvParamTable.h"
#include "support/MessagePump.h"

#include <functional>
#include <vector>

namespace qvtest
{
// Runs the message loop until the condition holds or ten seconds have passed (a busy machine delivers
// late); true if it holds.
template <typename Condition>
bool pumpUntil (Condition condition)
{
    return waitUntil (condition, 10000);
}

class FakePlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! hasPosition)
            return {};

        PositionInfo info;
        info.setBpm (bpm);
        info.setPpqPosition (ppq);
        info.setIsPlaying (playing);
        return info;
    }

    double bpm = 120.0;
    double ppq = 0.0;
    bool playing = false;
    bool hasPosition = true;
};

struct ModBankDriver
{
    // Every parameter starts at its default, as the processor announces them at start-up.
    ModBankDriver()
    {
        const QvParamTable table;

        for (int i = 0; i < QvParamTable::numParams; ++i)
            bank.parameterChanged (table.paramIds[i], table.getDefault (i));
    }

    void prepare (double newSampleRate, int newMaxBlock)
    {
        sampleRate = newSampleRate;
        maxBlock = newMaxBlock;
        modBuffer.setSize (2, maxBlock + 1);
        audioBuffer.setSize (2, maxBlock);
        bank.prepare ({ sampleRate, (juce::uint32) maxBlock, 2 });
    }

    void set (const juce::String& id, float value) { bank.parameterChanged (id, value); }

    void play (double ppq)
    {
        head.ppq = ppq;
        head.playing = true;
    }

    void stop() { head.playing = false; }

    // Renders one block of n samples and appends both modulation channels to out.
    void renderBlock (int n)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
                audioBuffer.setSample (ch, i, input ? input (samplePosition + i, ch) : 0.0f);

        float ppq = 0.0f;
        bool isPlaying = false;

        if (const auto position = head.getPosition())
        {
            if (const auto bpm = position->getBpm(); bpm.hasValue() && (float) *bpm != tempo && *bpm > 0.0)
            {
                tempo = (float) *bpm;
                bank.setBpm (tempo);
            }

            if (position->getIsPlaying())
            {
                ppq = (float) juce::jmax (0.0, position->getPpqPosition().orFallback (0.0));
                isPlaying = true;

                if (transportStopped)
                {
                    transportStopped = false;
                    bank.retrigger();
                }
            }
            else
            {
                transportStopped = true;
            }
        }
        else
        {
            transportStopped = true;
        }

        juce::dsp::AudioBlock<float> block (audioBuffer.getArrayOfWritePointers(), 2, 0, (size_t) n);
        juce::dsp::ProcessContextReplacing<float> context (block);
        bank.process (modBuffer, context, ppq, isPlaying, n);

        for (int ch = 0; ch < 2; ++ch)
            output[(size_t) ch].insert (output[(size_t) ch].end(), modBuffer.getReadPointer (ch),
                                        modBuffer.getReadPointer (ch) + n);

        samplePosition += n;

        if (head.playing)
            head.ppq += (double) n * head.bpm / 60.0 / sampleRate;
    }

    // Renders total samples in blocks of blockSize (the last one shorter).
    void render (int total, int blockSize)
    {
        for (int done = 0; done < total; done += blockSize)
            renderBlock (juce::jmin (blockSize, total - done));
    }

    void clearOutput()
    {
        output[0].clear();
        output[1].clear();
    }

    QvModEngine bank;
    FakePlayHead head;
    double sampleRate = 48000.0;
    int maxBlock = 512;
    juce::AudioBuffer<float> modBuffer;
    juce::AudioBuffer<float> audioBuffer;
    std::function<float (juce::int64, int)> input;
    juce::int64 samplePosition = 0;
    float tempo = 10.0f;
    bool transportStopped = true;
    std::array<std::vector<float>, 2> output;
};
} // namespace qvtest
