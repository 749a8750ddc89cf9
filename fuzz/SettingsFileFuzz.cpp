// The settings file ("QV-Tarvex.ini" under $XDG_CONFIG_HOME/QV-Plugins) as every new instance of the
// plug-in reads it: the input is the file, read by the plug-in's settings state. What was read is
// saved again as the plug-in saves it, and read back by a new instance, which must find the same values.
#include "FuzzSupport.h"
#include "processor/PluginSettingState.h"

namespace
{
struct Values
{
    juce::String presetLocation, stepLfoFolder, stepSeqFolder, mpEnvFolder, baseColour;
    bool openGl, cornerResizer;
    std::pair<int, int> windowSize;
    float scale;

    explicit Values (const PluginSettingState& s)
        : presetLocation (s.presetLocationValue.toString()), stepLfoFolder (s.stepLfoPresetFolder),
          stepSeqFolder (s.stepSeqPresetFolder), mpEnvFolder (s.mpEnvPresetFolder),
          baseColour (s.baseColourValue.toString()), openGl (s.openGlOn), cornerResizer (s.cornerResizer),
          windowSize (s.getWindowSize()), scale (s.scaleFactor)
    {
    }

    bool operator== (const Values& o) const
    {
        return presetLocation == o.presetLocation && stepLfoFolder == o.stepLfoFolder && stepSeqFolder == o.stepSeqFolder
               && mpEnvFolder == o.mpEnvFolder && baseColour == o.baseColour && openGl == o.openGl
               && cornerResizer == o.cornerResizer && windowSize == o.windowSize && scale == o.scale;
    }
};
void writeSeeds()
{
    const auto file = PluginSettingState::getSettingsFile();
    file.deleteFile();

    {
        PluginSettingState settings;
        settings.loadSettings();
        settings.saveSettings();
    }

    qvfuzz::writeSeed ("defaults.ini", file.loadFileAsString());

    {
        // As a user leaves them: another scale, no corner resizer, a colour, folders of their own.
        PluginSettingState settings;
        settings.loadSettings();
        settings.presetLocationValue = "/home/user/presets/QV-Tarvex";
        settings.mpEnvPresetFolder = "/home/user/presets/Envelopes";
        settings.baseColourValue = "ffd25959";
        settings.openGlOn = true;
        settings.setWindowSize (1257, 745);
        settings.setCornerResizer (false);
        settings.setScaleFactor (1.5f);
    }

    qvfuzz::writeSeed ("changed.ini", file.loadFileAsString());
    file.deleteFile();

    auto words = qvfuzz::xmlWords();
    words.addArray ({ "PROPERTIES", "VALUE", "name", "val", "presetLocation", "presetLocation_steplfo",
                      "presetLocation_stepseq", "presetLocation_mpenv", "openglonoff", "window_width", "window_height",
                      "window_scalefactor", "resize_rightcorner", "basecolor", "true", "false", "nan", "inf", "1e308" });
    qvfuzz::writeDictionary (words);
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    qvfuzz::prepareScratch();
    qvfuzz::initialiseJuceOnThisThread();

    if (qvfuzz::writingSeeds())
    {
        writeSeeds();
        std::exit (0);
    }

    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto file = PluginSettingState::getSettingsFile();
    file.getParentDirectory().createDirectory();
    file.replaceWithData (data, size);

    {
        PluginSettingState settings;
        settings.loadSettings();
        const Values read (settings);

        // The editor takes the scale as it stands: it must be a usable factor.
        qvfuzz::check (std::isfinite (read.scale) && read.scale >= 0.4f && read.scale <= 8.0f,
                       "window scale " + juce::String (read.scale));

        settings.saveSettings();

        PluginSettingState next;
        next.loadSettings();
        qvfuzz::check (Values (next) == read, "the saved settings read back differently:\n" + file.loadFileAsString());
    }

    file.deleteFile();
    return 0;
}
