#pragma once

// Loads the built plug-in in either format for host-level tests.
#include "EditorScreenshot.h"
#include "HostedPlugin.h"
#include "Render.h"

#include <set>

#include <gtest/gtest.h>

namespace qvtest
{
enum class Format { vst3, vst2 };

inline std::string formatName (const ::testing::TestParamInfo<Format>& info)
{
    return info.param == Format::vst3 ? "VST3" : "VST2";
}

inline juce::File pluginFile (Format format)
{
    return juce::File (format == Format::vst3 ? QV_VST3_PATH : QV_VST2_PATH);
}

inline std::unique_ptr<qvhost::HostedPlugin> loadPlugin (Format format, double rate = 44100.0, int block = 512)
{
    juce::String error;
    auto plugin = qvhost::loadPlugin (pluginFile (format), rate, block, error);
    EXPECT_NE (plugin, nullptr) << error;

    if (plugin != nullptr)
        plugin->prepare (rate, block);

    return plugin;
}

// Runs one block of the given input through the plug-in; returns the plug-in's outputs.
inline juce::AudioBuffer<float> processOnce (qvhost::HostedPlugin& plugin, const juce::AudioBuffer<float>& input)
{
    qvhost::RenderSettings settings;
    settings.blockSize = input.getNumSamples();
    return qvhost::render (plugin, input, 44100.0, settings);
}

// Runs the host's message loop until the condition holds; false when it does not within the time,
// which leaves a busy machine room for what a quiet one does at once.
inline bool waitFor (qvhost::HostedPlugin& plugin, const std::function<bool()>& condition, int milliseconds = 10000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        plugin.pumpMessages (5);
    }

    return true;
}

// Runs the host's message loop until the open editor's window shows the plug-in's own drawing (its
// window mapped and painted, not the host's bare window), so that input meant for a control finds it.
inline bool waitForEditorShown (qvhost::HostedPlugin& plugin, int milliseconds = 10000)
{
    return waitFor (plugin, [&plugin]
    {
        juce::String error;
        const auto image = qvhost::captureEditorWindow (plugin, { -1, -1 }, error);
        std::set<juce::uint32> colours;

        for (int y = 8; y < image.getHeight(); y += 16)
            for (int x = 8; x < image.getWidth(); x += 16)
                colours.insert (image.getPixelAt (x, y).getARGB());

        return colours.size() >= 16;
    }, milliseconds);
}

class EachFormat : public ::testing::TestWithParam<Format>
{
protected:
    std::unique_ptr<qvhost::HostedPlugin> load (double rate = 44100.0, int block = 512) { return loadPlugin (GetParam(), rate, block); }
};
} // namespace qvtest
