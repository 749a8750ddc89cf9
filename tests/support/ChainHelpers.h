#pragma once

// Helpers for host-level tests of the sound path: parameters by ID and raw value, settling the ramps
// after prepare, and level measurements.
#include "MessagePump.h"
#include "PluginFixture.h"
#include "processor/QvParamTable.h"

namespace qvtest
{
inline const QvParamTable& paramTable()
{
    static const QvParamTable table;
    return table;
}

inline int paramIndex (const juce::String& id)
{
    const auto index = paramTable().paramIds.indexOf (id);
    EXPECT_GE (index, 0) << id;
    return index;
}

// Every parameter as the host reads it, normalised, by index.
inline std::vector<float> allValues (qvhost::HostedPlugin& plugin)
{
    std::vector<float> values;

    for (int i = 0; i < plugin.getNumParameters(); ++i)
        values.push_back (plugin.getParameter (i));

    return values;
}

// The IDs of the parameters whose values differ, as one text ("" when none does).
inline std::string differing (const std::vector<float>& a, const std::vector<float>& b)
{
    juce::StringArray ids;

    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i])
            ids.add (paramTable().paramIds[(int) i]);

    return ids.joinIntoString (" ").toStdString();
}

// Sets a parameter by its raw value (0..1, or a step number for stepped parameters).
inline void setRaw (qvhost::HostedPlugin& plugin, const juce::String& id, float raw)
{
    const auto index = paramIndex (id);
    plugin.setParameter (index, raw / paramTable().getRangeEnd (index));
}

// The gain of amp/pan at its defaults (centre pan, level 1): 1.2 x sqrt (0.5).
inline float centreGain()
{
    return 1.2f * std::sqrt (0.5f);
}

inline juce::AudioBuffer<float> renderSilence (qvhost::HostedPlugin& plugin, double rate, int blockSize, int samples)
{
    juce::AudioBuffer<float> silence (2, samples);
    silence.clear();
    qvhost::RenderSettings settings;
    settings.blockSize = blockSize;
    return qvhost::render (plugin, silence, rate, settings);
}

// A VST3 plug-in announces a new latency through a message that the host's loop delivers, possibly
// behind many parameter-change messages: on a busy machine a fixed pause may end before it arrives.
// Runs the loop for a moment and then until nothing more is waiting.
inline void deliverPendingMessages (qvhost::HostedPlugin& plugin)
{
    // The plug-in hands a new latency to the host from a 10 ms timer, which in a VST3 on Linux runs on
    // the plug-in's own message thread: on a busy machine several pauses may pass before it fires, so
    // wait until the reported figure has held for twenty times the timer's period.
    auto latency = plugin.getLatencySamples();

    for (int held = 0, pauses = 0; held < 10 && pauses < 200; ++pauses)
    {
        plugin.pumpMessages (20);
        deliverPendingMessages();
        const auto now = plugin.getLatencySamples();
        held = now == latency ? held + 1 : 0;
        latency = now;
    }
}

// Runs silence until every ramp after prepare (state-load fade, gains, dry/wet, pan, equaliser) is done
// and the latency the engine computed has reached the host.
inline void settle (qvhost::HostedPlugin& plugin, double rate, int blockSize)
{
    const auto fadeBlocks = (int) std::floor (rate * 0.0015) + 4;
    renderSilence (plugin, rate, blockSize, fadeBlocks * blockSize + (int) (rate * 0.15));
    deliverPendingMessages (plugin);
}

// Lets parameter changes take effect (VST3 applies them with the next block) and the new latency
// reach the host.
inline void applyChanges (qvhost::HostedPlugin& plugin, double rate, int blockSize)
{
    renderSilence (plugin, rate, blockSize, 3 * blockSize);
    deliverPendingMessages (plugin);
}

inline juce::AudioBuffer<float> sine (double rate, double hz, float amplitude, int samples)
{
    juce::AudioBuffer<float> b (2, samples);

    for (int i = 0; i < samples; ++i)
        for (int ch = 0; ch < 2; ++ch)
            b.setSample (ch, i, amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * hz * i / rate));

    return b;
}

inline float rms (const juce::AudioBuffer<float>& b, int channel, int start, int length)
{
    return b.getRMSLevel (channel, start, length);
}

inline float gainDb (float ratio)
{
    return 20.0f * std::log10 (ratio);
}

inline void expectFiniteWithin (const juce::AudioBuffer<float>& b, float limit)
{
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = 0; i < b.getNumSamples(); ++i)
        {
            const auto x = b.getSample (ch, i);
            ASSERT_TRUE (std::isfinite (x) && std::abs (x) <= limit) << "channel " << ch << " sample " << i << " = " << x;
        }
}
} // namespace qvtest
