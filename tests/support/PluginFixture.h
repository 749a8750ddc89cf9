#pragma once

// Loads the built plug-in in either format for host-level tests.
#include "HostedPlugin.h"
#include "Render.h"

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

class EachFormat : public ::testing::TestWithParam<Format>
{
protected:
    std::unique_ptr<qvhost::HostedPlugin> load (double rate = 44100.0, int block = 512) { return loadPlugin (GetParam(), rate, block); }
};
} // namespace qvtest
