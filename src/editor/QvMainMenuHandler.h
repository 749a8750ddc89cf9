#pragma once

#include "QvCLAF_Tarvex_Main.h"

// The menu machinery of the editor: the main menu behind the menu bar's "Menu" button, the preset
// menu built from a scan of the preset folder, and the stepping to the previous or next preset file.
// The commands themselves are the editor's (it derives from this class).
//
// A preset file is a ".zip" whose first entry is the plug-in state XML. The preset menu lists every
// sub-folder of the preset folder, at any depth, as a sub-menu of its own files side by side, then
// the folder's own files; menu ids run 1, 2, 3 ... in that order and index presetFiles.
class QvMainMenuHandler
{
public:
    enum MenuCommand
    {
        saveCommand = 100000001,
        saveAsCommand = 100000002,
        initialiseAllCommand = 100000003,
        setPresetFolderCommand = 100000006,
        openPresetFolderCommand = 100000007,
        homePageCommand = 100000008,
        manualPageCommand = 100000009,
        contactPageCommand = 100000010,
        aboutCommand = 100000013,
        resetWindowSizeCommand = 100000014,
        copyCommand = 100000015,
        pasteCommand = 100000016,
        cornerResizerCommand = 100000018,
        firstScaleCommand = 100000019,   // "50%", then one per 10 % up to "200%"
        lastScaleCommand = 100000034
    };

    QvMainMenuHandler();
    virtual ~QvMainMenuHandler();

    juce::PopupMenu buildMainMenu (bool cornerResizerOn);

    // Appends the scan of folder to menu and to presetFiles (callers empty presetFiles first); the
    // entry whose path is currentPath, ignoring case, is ticked.
    void buildPresetMenu (juce::PopupMenu& menu, const juce::String& folder, const juce::String& currentPath);

    // Rescans folder and gives the menu id of the file before or after currentPath, or 0 when there
    // is no current path or no file.
    int stepPreset (bool next, const juce::String& currentPath, const juce::String& folder);

    // The scale of a scale item, as the item stores it.
    static float scaleForCommand (int commandId) noexcept;

    QvCLAF_Tarvex_Main menuLook;
    juce::StringArray presetFiles;
    int presetIndex = -1;
    const juce::URL homePage { "https://qv-plugins.example/" };
    const juce::URL manualPage { "https://qv-plugins.example/qv-tarvex/manual" };
    const juce::URL contactPage { "https://qv-plugins.example/contact" };
    juce::String presetWildcard { "*.zip" };

private:
    JUCE_DECLARE_NON_COPYABLE (QvMainMenuHandler)
};
