#include "QvMainMenuHandler.h"

#include <algorithm>
#include <vector>

namespace
{
std::vector<juce::File> sortedByPath (std::vector<juce::File> files)
{
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
               { return a.getFullPathName().compareIgnoreCase (b.getFullPathName()) < 0; });
    return files;
}

// The preset files directly in folder. The pattern ignores case on every platform, so "A.ZIP" is
// listed on Linux as it is on Windows.
std::vector<juce::File> presetFilesIn (const juce::File& folder, const juce::String& wildcard, bool includeHidden)
{
    std::vector<juce::File> files;
    const auto flags = juce::File::findFiles | (includeHidden ? 0 : juce::File::ignoreHiddenFiles);

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", flags))
        if (entry.getFile().getFileName().matchesWildcard (wildcard, true))
            files.push_back (entry.getFile());

    return sortedByPath (std::move (files));
}

// Every visible folder below root at any depth. A symbolic link back to root or to a folder that
// holds it would make the scan endless: it is neither followed nor listed.
std::vector<juce::File> subFoldersOf (const juce::File& root)
{
    std::vector<juce::File> folders;

    for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*",
                                                           juce::File::findDirectories | juce::File::ignoreHiddenFiles,
                                                           juce::File::FollowSymlinks::noCycles))
    {
        const auto& folder = entry.getFile();

        if (folder.isSymbolicLink())
        {
            const auto target = folder.getLinkedTarget();

            if (target == root || root.isAChildOf (target) || folder.isAChildOf (target))
                continue;
        }

        folders.push_back (folder);
    }

    return sortedByPath (std::move (folders));
}
} // namespace

QvMainMenuHandler::QvMainMenuHandler()
{
    menuLook.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xbb000000));
    menuLook.setColour (juce::PopupMenu::textColourId, juce::Colour (0xffbbbbbb));
    menuLook.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xffb3b3b3));
    menuLook.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xff121212));
    menuLook.setColour (juce::PopupMenu::headerTextColourId, juce::Colour (0xff121212));
}

QvMainMenuHandler::~QvMainMenuHandler() = default;

float QvMainMenuHandler::scaleForCommand (int commandId) noexcept
{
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
    if (! juce::File::isAbsolutePath (folder))
        return;

    const juce::File root (folder);

    if (! root.isDirectory())
        return;

    auto addItem = [this, &currentPath] (juce::PopupMenu& target, const juce::File& file)
    {
        const auto path = file.getFullPathName();
        target.addItem (presetFiles.size() + 1, file.getFileNameWithoutExtension(), true, path.equalsIgnoreCase (currentPath));
        presetFiles.add (path);
    };

    // Sub-folders side by side, each named by its own name, even when empty.
    for (const auto& sub : subFoldersOf (root))
    {
        juce::PopupMenu subMenu;
        subMenu.setLookAndFeel (&menuLook);

        for (const auto& file : presetFilesIn (sub, presetWildcard, true))
            addItem (subMenu, file);

        menu.addSubMenu (sub.getFileName(), subMenu);
    }

    for (const auto& file : presetFilesIn (root, presetWildcard, false))
        addItem (menu, file);
}

int QvMainMenuHandler::stepPreset (bool next, const juce::String& currentPath, const juce::String& folder)
{
    if (currentPath.isEmpty())
        return 0;

    presetFiles.clear();
    juce::PopupMenu unused;
    buildPresetMenu (unused, folder, currentPath);

    if (presetFiles.isEmpty())
        return 0;

    if (const auto found = presetFiles.indexOf (currentPath); found >= 0)
        presetIndex = found;

    const auto last = presetFiles.size() - 1;
    auto j = next ? presetIndex + 1 : presetIndex - 1;

    if (next && j > last)
        j = 0;
    else if (! next && j < 0)
        j = last;

    // Stored as a menu id (one above the position): when the current file is not found in the next
    // scan, stepping goes on from there.
    presetIndex = j + 1;
    return j + 1;
}
