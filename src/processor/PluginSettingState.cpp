#include "PluginSettingState.h"

namespace
{
constexpr float minScale = 0.4f, maxScale = 8.0f;

juce::PropertiesFile::Options settingsOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "QV-Tarvex";
    options.filenameSuffix = "ini";
    options.osxLibrarySubFolder = "Application Support";
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.folderName = PluginSettingState::getSettingsFile().getParentDirectory().getFullPathName();
    return options;
}
} // namespace

PluginSettingState::PluginSettingState()
    : stepLfoPresetFolder (documentsChild ("QV-Pravik")),
      stepSeqPresetFolder (documentsChild ("QV-Dorvane")),
      mpEnvPresetFolder (documentsChild ("QV-Menkal"))
{
}

PluginSettingState::~PluginSettingState() = default;

juce::String PluginSettingState::documentsChild (const juce::String& name)
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
        .getChildFile ("QV-Plugins").getChildFile (name).getFullPathName();
}

juce::File PluginSettingState::getSettingsFile()
{
   #if JUCE_LINUX || JUCE_BSD
    // JUCE puts per-user files in the home folder; the user's configuration folder is the right place.
    auto configHome = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    auto base = juce::File::isAbsolutePath (configHome) ? juce::File (configHome) : juce::File ("~/.config");
   #else
    auto base = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
   #endif
    return base.getChildFile ("QV-Plugins").getChildFile ("QV-Tarvex.ini");
}

void PluginSettingState::loadSettings()
{
    appProperties.setStorageParameters (settingsOptions());
    auto* file = appProperties.getUserSettings();

    if (file == nullptr)
        return;

    presetLocationValue = file->getValue ("presetLocation", documentsChild ("QV-Tarvex"));
    stepLfoPresetFolder = file->getValue ("presetLocation_steplfo", stepLfoPresetFolder);
    stepSeqPresetFolder = file->getValue ("presetLocation_stepseq", stepSeqPresetFolder);
    mpEnvPresetFolder = file->getValue ("presetLocation_mpenv", mpEnvPresetFolder);
    openGlOn = file->getBoolValue ("openglonoff", false);
    const auto width = file->getIntValue ("window_width", 838);
    const auto height = file->getIntValue ("window_height", 497);
    const auto scale = file->getDoubleValue ("window_scalefactor", 1.0);
    scaleFactor = std::isnan (scale) ? 1.0f : (float) juce::jlimit ((double) minScale, (double) maxScale, scale);
    cornerResizer = file->getBoolValue ("resize_rightcorner", true);

    // The editor keeps its aspect ratio: a stored size counts only when its width differs.
    if (width != savedWindowSize.first)
        savedWindowSize = { width, height };

    baseColourValue = file->getValue ("basecolor", "ff59bed2");
}

void PluginSettingState::saveSettings()
{
    if (appProperties.getUserSettings() == nullptr)
        appProperties.setStorageParameters (settingsOptions());

    auto* file = appProperties.getUserSettings();

    if (file == nullptr)
        return;

    const bool hasSize = savedWindowSize.first > 0;
    file->setValue ("presetLocation", presetLocationValue.toString());
    file->setValue ("presetLocation_steplfo", stepLfoPresetFolder);
    file->setValue ("presetLocation_stepseq", stepSeqPresetFolder);
    file->setValue ("presetLocation_mpenv", mpEnvPresetFolder);
    file->setValue ("openglonoff", openGlOn);
    file->setValue ("window_width", hasSize ? savedWindowSize.first : defaultWindowSize.first);
    file->setValue ("window_height", hasSize ? savedWindowSize.second : defaultWindowSize.second);
    file->setValue ("window_scalefactor", std::isnan (scaleFactor) ? 1.0 : (double) juce::jlimit (minScale, maxScale, scaleFactor));
    file->setValue ("resize_rightcorner", cornerResizer);
    file->setValue ("basecolor", baseColourValue.toString());
    file->saveIfNeeded();
}

void PluginSettingState::choosePresetFolder()
{
    const auto start = juce::File (presetLocationValue.toString()).getParentDirectory();
    folderChooser = std::make_unique<juce::FileChooser> ("Select Preset Folder of QV-Tarvex", start);

    // Plug-ins may not run modal loops: the choice arrives in a callback.
    std::weak_ptr<bool> stillAlive = alive;
    folderChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                                [this, stillAlive] (const juce::FileChooser& chooser)
                                {
                                    if (stillAlive.expired())
                                        return;

                                    const auto folder = chooser.getResult();

                                    if (folder != juce::File())
                                    {
                                        presetLocationValue = folder.getFullPathName();
                                        saveSettings();
                                    }
                                });
}

std::pair<int, int> PluginSettingState::getWindowSize() const
{
    return savedWindowSize.first > 0 ? savedWindowSize : defaultWindowSize;
}

void PluginSettingState::setWindowSize (int width, int height)
{
    if (width != savedWindowSize.first)
        savedWindowSize = { width, height };
}

void PluginSettingState::setScaleFactor (float newScale)
{
    if (newScale != scaleFactor || std::isnan (newScale))
    {
        scaleFactor = newScale;
        saveSettings();
    }
}

void PluginSettingState::setCornerResizer (bool on)
{
    if (on != cornerResizer)
    {
        cornerResizer = on;
        saveSettings();
    }
}

void PluginSettingState::setLastPresetFolder (const juce::String& folder)
{
    const juce::ScopedLock sl (instanceFieldsLock);
    lastPresetFolder = folder;
}

juce::String PluginSettingState::getLastPresetFolder() const
{
    const juce::ScopedLock sl (instanceFieldsLock);
    return lastPresetFolder;
}

void PluginSettingState::setPresetName (const juce::String& name)
{
    {
        const juce::ScopedLock sl (instanceFieldsLock);
        presetName = name;
    }

    publishPresetName();
}

juce::String PluginSettingState::getPresetName() const
{
    const juce::ScopedLock sl (instanceFieldsLock);
    return presetName;
}

void PluginSettingState::markPresetModified()
{
    {
        const juce::ScopedLock sl (instanceFieldsLock);

        if (presetName.containsChar ('*'))
            return;

        presetName << "*";
    }

    publishPresetName();
}

void PluginSettingState::publishPresetName()
{
    auto apply = [this] { presetNameValue = getPresetName(); };

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        apply();
        return;
    }

    std::weak_ptr<bool> stillAlive = alive;
    juce::MessageManager::callAsync ([stillAlive, apply]
                                     {
                                         if (! stillAlive.expired())
                                             apply();
                                     });
}
