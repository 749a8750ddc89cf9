#pragma once

// The editor as a host shows it: qvhost opens the built plug-in's editor in a window on an X server of
// its own (xvfb-run, a screen large enough for 200 %) and reads the window back into a PNG.
#include "support/PluginFixture.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace qvtest
{
inline bool canTakeEditorShots()
{
    return juce::File ("/usr/bin/xvfb-run").existsAsFile();
}

// Runs `qvhost editor PLUGIN ARGS... --out PNG`; the image is invalid when qvhost failed, and
// `output` holds what it printed.
inline juce::Image editorShot (Format format, const juce::StringArray& args, juce::String& output)
{
    const auto png = juce::File::createTempFile (".png");
    juce::ChildProcess host;
    juce::StringArray command { "xvfb-run", "-a", "-s", "-screen 0 2560x1600x24", juce::File (QV_QVHOST_PATH).getFullPathName(),
                                "editor", pluginFile (format).getFullPathName() };
    command.addArray (args);
    command.addArray ({ "--out", png.getFullPathName() });

    if (! host.start (command))
        return {};

    output = host.readAllProcessOutput();

    if (! host.waitForProcessToFinish (60000) || host.getExitCode() != 0)
        return {};

    const auto image = juce::ImageFileFormat::loadFrom (png);
    png.deleteFile();
    return image;
}

// Writes the shot as "editor-NAME.png" (spaces and commas as underscores) for review by eye when
// QV_PAGE_PNG_DIR names a folder.
inline void keepEditorShot (const juce::Image& image, const juce::String& name)
{
    if (const auto folder = juce::SystemStats::getEnvironmentVariable ("QV_PAGE_PNG_DIR", {}); folder.isNotEmpty())
    {
        const auto file = juce::File (folder).getChildFile ("editor-" + name.replaceCharacters (" ,", "__") + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }
}

inline bool anyPixel (const juce::Image& image, juce::Rectangle<int> area, std::function<bool (juce::Colour)> test)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (test (image.getPixelAt (x, y)))
                return true;

    return false;
}
} // namespace qvtest
