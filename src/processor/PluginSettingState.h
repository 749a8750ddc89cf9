#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// What the plug-in remembers across instances in one settings file per user (preset folders, window
// size, scale, corner resizer, base colour, the OpenGL choice), and, for the running instance only,
// the preset name, the last preset folder and the two flags of the state reader.
// Everything here runs on the message thread except where a member says otherwise.
class PluginSettingState
{
public:
    PluginSettingState();
    virtual ~PluginSettingState();

    void loadSettings();
    void saveSettings();
    void choosePresetFolder();

    std::pair<int, int> getWindowSize() const;
    void setWindowSize (int width, int height);
    void setScaleFactor (float newScale);
    void setCornerResizer (bool on);
    void setLastPresetFolder (const juce::String& folder);
    juce::String getLastPresetFolder() const;
    void setPresetName (const juce::String& name);
    juce::String getPresetName() const;
    void markPresetModified();

    // Where the settings file lives: "QV-Tarvex.ini" in the folder "QV-Plugins" of the user's
    // application data ($XDG_CONFIG_HOME, by default ~/.config, on Linux).
    static juce::File getSettingsFile();

    juce::ApplicationProperties appProperties;
    bool openGlOn = false;
    juce::Value presetNameValue { juce::var ("Preset") };
    juce::Value presetLocationValue;
    juce::String stepLfoPresetFolder;
    juce::String stepSeqPresetFolder;
    juce::String mpEnvPresetFolder;
    std::pair<int, int> savedWindowSize { 838, 497 };
    const std::pair<int, int> defaultWindowSize { 838, 497 };
    float scaleFactor = 1.0f;
    bool cornerResizer = true;
    juce::Value baseColourValue { juce::var ("ff59bed2") };
    juce::String stateTag { "QVTARVEX" };
    juce::String lastSaveFolder;   // where the save dialog opens; not kept in the settings file
    bool restoreLocked = true;

    // Read on the audio thread by the parameter listener while a state load runs on another thread.
    std::atomic<bool> loadingState { false };

protected:
    // The preset name and last preset folder may be written by a state load on a host thread while the
    // editor uses them on the message thread: the strings are the truth, guarded by this lock, and the
    // name's Value is brought up to date on the message thread.
    juce::CriticalSection instanceFieldsLock;

private:
    static juce::String documentsChild (const juce::String& name);

    // The framework's properties file, opened only after the file passed the bounded reader; with
    // replaceRefused a refused file is deleted first, so that a clean one takes its place. Null when
    // the settings cannot be read (or, with replaceRefused, replaced).
    juce::PropertiesFile* openSettingsFile (bool replaceRefused);
    void publishPresetName();

    juce::String presetName { "Preset" };
    juce::String lastPresetFolder;
    bool settingsFileOpen = false;
    std::unique_ptr<juce::FileChooser> folderChooser;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE (PluginSettingState)
};
