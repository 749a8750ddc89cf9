#pragma once

// Hears a control jump as a musician would: a steady 110 Hz sine at 0.5 plays through the built plug-in
// and one control jumps from one end of its range to the other at a block boundary. The measure is the
// largest second difference |x[n+1] - 2 x[n] + x[n-1]| of the output (both channels) in the 8000
// samples from the change, against the same measure of the steady output before the change and after
// the control has settled. A click or a zipper shows as a second difference far above the steady one.
#include "ChainHelpers.h"

namespace qvtest
{
struct JumpMeasure
{
    float jump = 0.0f;     // in the 8000 samples from the change
    float steady = 0.0f;   // the larger of the steady parts before the change and after it settled
    float jumpPeak = 0.0f, steadyPeak = 0.0f;   // the largest magnitudes of the output in the same parts

    // Smooth: within three times the steady value plus a little.
    bool isSmooth() const noexcept { return jump <= 3.0f * steady + 0.003f; }

    // Smooth for a switch that crosses from one whole output to another (an effect type, a filter mode):
    // the two differ in shape, not only in level, so a little more is allowed.
    bool isSmoothSwitch() const noexcept { return jump <= 3.0f * steady + 0.005f; }
};

class JumpRig
{
public:
    static constexpr double toneHz = 110.0;
    static constexpr float toneLevel = 0.5f;
    static constexpr int jumpWindow = 8000;
    static constexpr int steadyWindow = 4000;

    JumpRig (Format format, int hostBlockSize, double sampleRate = 44100.0)
        : rate (sampleRate), blockSize (hostBlockSize)
    {
        plugin = loadPlugin (format, rate, blockSize);
    }

    bool loaded() const { return plugin != nullptr; }
    qvhost::HostedPlugin& get() { return *plugin; }

    void set (const juce::String& id, float raw) { setRaw (*plugin, id, raw); }

    // Plays the tone on for a while; the last steadyWindow samples become the steady part before the
    // next change.
    void play (double seconds) { playSamples ((int) (seconds * rate)); }

    // The same, returning the largest second difference of the whole stretch.
    float playAndMeasure (double seconds) { return playSamples ((int) (seconds * rate), true); }

    // Sets a control (raw value) just before the next block and measures what the output does over the
    // jump window; then plays settleSamples more, whose end is the steady part after the change.
    JumpMeasure jump (const juce::String& id, float raw, int settleSamples = 4000)
    {
        return jumpThrough ({ { 0, id, raw } }, settleSamples);
    }

    // A control set at a number of samples from the first change (a multiple of the block size, so that
    // it reaches the plug-in just before a block).
    struct Change
    {
        int atSample;
        juce::String id;
        float raw;
    };

    // The same for changes in a row, in the order of their times: the jump window runs from the first
    // change to jumpWindow samples after the last.
    JumpMeasure jumpThrough (const std::vector<Change>& changes, int settleSamples = 4000)
    {
        JumpMeasure m;
        m.steady = lastMaximum;
        m.steadyPeak = lastPeak;

        for (size_t k = 0; k < changes.size(); ++k)
        {
            set (changes[k].id, changes[k].raw);
            const auto end = k + 1 < changes.size() ? changes[k + 1].atSample : changes[k].atSample + jumpWindow;
            m.jump = juce::jmax (m.jump, playSamples (end - changes[k].atSample, true));
            m.jumpPeak = juce::jmax (m.jumpPeak, wholePeak);
        }

        playSamples (settleSamples);
        m.steady = juce::jmax (m.steady, lastMaximum);
        m.steadyPeak = juce::jmax (m.steadyPeak, lastPeak);
        return m;
    }

    const double rate;
    const int blockSize;

private:
    // Renders the next samples of the tone and returns the largest second difference over them,
    // counted from the first sample (whose neighbours before it come from the previous render).
    // lastMaximum holds that of the final steadyWindow samples.
    float playSamples (int samples, bool wholeMaximum = false)
    {
        samples = juce::jmax (samples, 1);
        juce::AudioBuffer<float> input (2, samples);

        for (int i = 0; i < samples; ++i)
        {
            const auto x = toneLevel * (float) std::sin (juce::MathConstants<double>::twoPi * toneHz * (double) (position + i) / rate);
            input.setSample (0, i, x);
            input.setSample (1, i, x);
        }

        position += samples;
        qvhost::RenderSettings settings;
        settings.blockSize = blockSize;
        const auto output = qvhost::render (*plugin, input, rate, settings);

        float whole = 0.0f, tail = 0.0f;
        wholePeak = lastPeak = 0.0f;
        const auto tailStart = samples - juce::jmin (samples, steadyWindow);

        for (int ch = 0; ch < juce::jmin (2, output.getNumChannels()); ++ch)
        {
            auto previous = history[ch];
            const auto* x = output.getReadPointer (ch);

            for (int i = 0; i < samples; ++i)
            {
                const auto d = std::abs (x[i] - 2.0f * previous[1] + previous[0]);
                wholePeak = juce::jmax (wholePeak, std::abs (x[i]));

                if (i >= tailStart)
                    lastPeak = juce::jmax (lastPeak, std::abs (x[i]));

                if (i >= 2 || primed)
                {
                    whole = juce::jmax (whole, d);

                    if (i >= tailStart)
                        tail = juce::jmax (tail, d);
                }

                previous = { previous[1], x[i] };
            }

            history[ch] = previous;
        }

        primed = true;
        lastMaximum = tail;
        return wholeMaximum ? whole : tail;
    }

    std::unique_ptr<qvhost::HostedPlugin> plugin;
    juce::int64 position = 0;
    std::array<std::array<float, 2>, 2> history {};
    bool primed = false;
    float lastMaximum = 0.0f;
    float wholePeak = 0.0f, lastPeak = 0.0f;
};
} // namespace qvtest
