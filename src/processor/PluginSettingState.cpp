#include "PluginSettingState.h"

PluginSettingState::PluginSettingState() = default;
PluginSettingState::~PluginSettingState() = default;

void PluginSettingState::loadSettings() {}
void PluginSettingState::saveSettings() {}

void PluginSettingState::markPresetModified()
{
    const auto name = presetNameValue.toString();

    if (! name.endsWith ("*"))
        presetNameValue = name + "*";
}
