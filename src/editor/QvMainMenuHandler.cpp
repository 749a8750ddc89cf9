/*
 * Builds the editor's pop-up menus and steps through preset files. buildMainMenu lays out the
 * fixed commands and a Resize sub-menu. buildPresetMenu appends a folder scan to a menu while
 * filling presetFiles, so menu id k names presetFiles[k - 1]. stepPreset rebuilds that list into a
 * throwaway menu and picks a neighbour, keeping presetIndex between calls. Every menu uses
 * menuLook's colours.
 */
#include "QvMainMenuHandler.h"
#include "QvPresetFolderScan.h"

QvMainMenuHandler::QvMainMenuHandler()
{
    // The colours go on the look, not on each menu, so every menu and sub-menu given menuLook
    // shows them.
    menuLook.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xbb000000));
    menuLook.setColour (juce::PopupMenu::textColourId, juce::Colour (0xffbbbbbb));
    menuLook.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xffb3b3b3));
    menuLook.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xff121212));
    menuLook.setColour (juce::PopupMenu::headerTextColourId, juce::Colour (0xff121212));
}

QvMainMenuHandler::~QvMainMenuHandler() = default;

float QvMainMenuHandler::scaleForCommand (int commandId) noexcept
{
    // Example: firstScaleCommand gives 0.5, five above it gives 1.0, lastScaleCommand (fifteen
    // above) gives 2.0.
    return (float) (commandId - firstScaleCommand) * 0.1f + 0.5f;
}

juce::PopupMenu QvMainMenuHandler::buildMainMenu (bool cornerResizerOn)
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&menuLook);

    menu.addItem (saveCommand, "Save");
    menu.addItem (saveAsCommand, "Save as...");
    menu.addItem (copyCommand, "Copy to Clipboard");
    menu.addItem (pasteCommand, "Paste From Clipboard");
    menu.addSeparator();
    menu.addItem (initialiseAllCommand, "Initialize All Param Values");
    menu.addSeparator();
    menu.addItem (setPresetFolderCommand, "Set Preset Folder Location");
    menu.addItem (openPresetFolderCommand, "Open Preset Folder");
    menu.addSeparator();
    menu.addItem (cornerResizerCommand, "Use Corner Resizer", true, cornerResizerOn);

    juce::PopupMenu resize;
    resize.setLookAndFeel (&menuLook);

    for (int id = firstScaleCommand; id <= lastScaleCommand; ++id)
        resize.addItem (id, juce::String ((id - firstScaleCommand) * 10 + 50) + "%");

    menu.addSubMenu ("Resize", resize);
    menu.addSeparator();
    menu.addItem (resetWindowSizeCommand, "Reset Window Size");
    menu.addSeparator();
    menu.addItem (homePageCommand, "Visit QV-Plugins");
    menu.addItem (manualPageCommand, "Go to Manual Page");
    menu.addItem (contactPageCommand, "Bug Report");
    menu.addSeparator();
    menu.addItem (aboutCommand, "About");
    return menu;
}

void QvMainMenuHandler::buildPresetMenu (juce::PopupMenu& menu, const juce::String& folder, const juce::String& currentPath)
{
    // A relative or missing folder adds nothing to the menu or to presetFiles.
    if (! juce::File::isAbsolutePath (folder))
        return;

    const juce::File root (folder);

    if (! root.isDirectory())
        return;

    auto addItem = [this, &currentPath] (juce::PopupMenu& target, const juce::File& file)
    {
        const auto path = file.getFullPathName();
        // The id is taken before the path is appended, so ids count up from 1 across sub-menus and
        // top files alike.
        target.addItem (presetFiles.size() + 1, file.getFileNameWithoutExtension(), true, path.equalsIgnoreCase (currentPath));
        presetFiles.add (path);
    };

    const auto listing = QvPresetFolderScan::scan (root, presetWildcard);

    // Sub-folders side by side, each named by its own name, even when empty.
    for (const auto& [sub, files] : listing.subFolders)
    {
        juce::PopupMenu subMenu;
        subMenu.setLookAndFeel (&menuLook);

        for (const auto& file : files)
            addItem (subMenu, file);

        menu.addSubMenu (sub.getFileName(), subMenu);
    }

    for (const auto& file : listing.topFiles)
        addItem (menu, file);
}

int QvMainMenuHandler::stepPreset (bool next, const juce::String& currentPath, const juce::String& folder)
{
    if (currentPath.isEmpty())
        return 0;

    presetFiles.clear();
    juce::PopupMenu unused;
    // The menu is built only for its side effect of refilling presetFiles.
    buildPresetMenu (unused, folder, currentPath);

    if (presetFiles.isEmpty())
        return 0;

    if (const auto found = presetFiles.indexOf (currentPath); found >= 0)
        presetIndex = found;

    const auto last = presetFiles.size() - 1;
    auto j = next ? presetIndex + 1 : presetIndex - 1;

    // Stepping wraps: with five files and the current one fifth, next gives position 0, returned
    // as menu id 1; previous from the first gives id 5.
    if (next && j > last)
        j = 0;
    else if (! next && j < 0)
        j = last;

    // Stored as a menu id (one above the position): when the current file is not found in the next
    // scan, stepping goes on from there.
    presetIndex = j + 1;
    return j + 1;
}
