#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// What the plug-in remembers across instances (preset folders, window size, scale, colour) and, for the
// running instance only, the preset name and the flags of the state reader.
class PluginSettingState
{
public:
    PluginSettingState();
    virtual ~PluginSettingState();

    void loadSettings();
    void saveSettings();
    void markPresetModified();

    juce::String lastPresetFolder;
    juce::Value presetNameValue { juce::var ("Preset") };
    juce::String stateTag { "QVTARVEX" };
    bool restoreLocked = true;

    // Read on the audio thread by the parameter listener while a state load runs on another thread.
    std::atomic<bool> loadingState { false };

    JUCE_DECLARE_NON_COPYABLE (PluginSettingState)
};
