/*
 * Makes test signals, runs a HostedPlugin over an input buffer in fixed-size blocks with scheduled
 * parameter changes and an optional advancing transport, then measures or stores the result.
 * makeSignal and readWav supply input for render, and measure and writeWav take its output. Levels
 * are given in dB through toDb, with silence floored at -200 dB.
 */
#include "Render.h"

namespace qvhost
{
juce::AudioBuffer<float> makeSignal (const juce::String& spec, double sampleRate, int numSamples, int channels)
{
    juce::AudioBuffer<float> buffer (channels, numSamples);
    buffer.clear();
    // Fixed seed, so every "noise" signal is the same sequence of samples and renders repeat
    // exactly.
    juce::Random random (1234);

    for (int i = 0; i < numSamples; ++i)
    {
        float x = 0.0f;

        // Specs other than sine, noise and impulse ("silence" among them) leave x at 0. For
        // "sine:1000" at 48000 Hz the period is 48 samples; "sine" without a positive number after
        // the colon plays 440 Hz.
        if (spec.startsWith ("sine"))
        {
            const auto hz = spec.fromFirstOccurrenceOf (":", false, false).getDoubleValue();
            x = 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * (hz > 0 ? hz : 440.0) * i / sampleRate);
        }
        else if (spec == "noise")
        {
            x = 0.5f * (random.nextFloat() * 2.0f - 1.0f);
        }
        else if (spec == "impulse")
        {
            x = i == 0 ? 1.0f : 0.0f;
        }

        for (int ch = 0; ch < channels; ++ch)
            buffer.setSample (ch, i, x);
    }

    return buffer;
}

juce::AudioBuffer<float> render (HostedPlugin& plugin, const juce::AudioBuffer<float>& input,
                                 double sampleRate, const RenderSettings& settings)
{
    const auto numSamples = input.getNumSamples();
    const auto numIns = plugin.getNumInputs();
    const auto numOuts = plugin.getNumOutputs();
    const auto blockSize = juce::jmax (1, settings.blockSize);

    // At least one channel even when the plug-in has none, so the pointer arrays handed to process
    // are never empty.
    juce::AudioBuffer<float> inBlock (juce::jmax (1, numIns), blockSize);
    juce::AudioBuffer<float> output (juce::jmax (1, numOuts), numSamples);
    juce::AudioBuffer<float> outBlock (juce::jmax (1, numOuts), blockSize);
    output.clear();

    auto transport = settings.transport;

    // With 1000 samples and a block size of 512, block 0 has 512 samples and block 1 the remaining
    // 488.
    for (int start = 0, block = 0; start < numSamples; start += blockSize, ++block)
    {
        const auto n = juce::jmin (blockSize, numSamples - start);

        // A change is set just before its block is processed; one naming a block past the last is
        // never applied.
        for (const auto& change : settings.changes)
            if (change.block == block)
                plugin.setParameter (change.parameterIndex, change.normalisedValue);

        // Cleared every block so channels the input lacks stay silent and the short last block
        // carries no stale samples.
        inBlock.clear();

        for (int ch = 0; ch < numIns && ch < input.getNumChannels(); ++ch)
            inBlock.copyFrom (ch, 0, input, ch, start, n);

        plugin.process (inBlock.getArrayOfReadPointers(), outBlock.getArrayOfWritePointers(), n,
                        settings.withTransport ? &transport : nullptr);

        for (int ch = 0; ch < numOuts; ++ch)
            output.copyFrom (ch, start, outBlock, ch, 0, n);

        // Only a playing transport moves, and only this copy of it. At 120 BPM and 48000 Hz, a
        // 512-sample block advances ppqPosition by 512 / 48000 * 2 = 0.0213 quarter notes.
        if (transport.playing)
        {
            transport.timeInSamples += n;
            transport.ppqPosition += n / sampleRate * transport.bpm / 60.0;
        }
    }

    return output;
}

float toDb (float gain)
{
    // A gain of 0.5 gives about -6.02 dB; zero or a negative value gives the floor of -200.
    return gain > 0.0f ? 20.0f * std::log10 (gain) : -200.0f;
}

Levels measure (const juce::AudioBuffer<float>& buffer)
{
    Levels levels;

    // Only the first two channels are measured; nonFinite sums over both.
    for (int ch = 0; ch < juce::jmin (2, buffer.getNumChannels()); ++ch)
    {
        double sum = 0.0;
        float peak = 0.0f;
        const auto* x = buffer.getReadPointer (ch);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            if (! std::isfinite (x[i]))
            {
                ++levels.nonFinite;
                continue;
            }

            peak = juce::jmax (peak, std::abs (x[i]));
            sum += (double) x[i] * x[i];
        }

        levels.peakDb[ch] = toDb (peak);
        // The mean divides by every sample, so skipped non-finite ones count as zero.
        levels.rmsDb[ch] = toDb ((float) std::sqrt (sum / juce::jmax (1, buffer.getNumSamples())));
    }

    return levels;
}

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate)
{
    // Deleted first so a shorter new file leaves no tail of an old one.
    file.deleteFile();
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());

    if (stream == nullptr)
        return false;

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, (unsigned int) buffer.getNumChannels(), 32, {}, 0));

    // When no writer is made, the unique_ptr still owns the stream and frees it here.
    if (writer == nullptr)
        return false;

    stream.release();   // the writer owns it now
    return writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
}

bool readWav (const juce::File& file, juce::AudioBuffer<float>& buffer, double& sampleRate)
{
    juce::WavAudioFormat wav;
    // The true argument hands the stream to the reader, which frees it with itself.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));

    if (reader == nullptr)
        return false;

    buffer.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&buffer, 0, (int) reader->lengthInSamples, 0, true, true);
    sampleRate = reader->sampleRate;
    return true;
}
} // namespace qvhost
