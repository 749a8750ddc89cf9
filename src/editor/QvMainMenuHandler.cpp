#include "QvMainMenuHandler.h"

#include <algorithm>
#include <cstdlib>
#include <set>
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

// The folder a path leads to once every symbolic link on the way is followed.
juce::String realPath (const juce::File& folder)
{
   #if JUCE_LINUX || JUCE_BSD || JUCE_MAC
    if (char* resolved = realpath (folder.getFullPathName().toRawUTF8(), nullptr))
    {
        const auto path = juce::String::fromUTF8 (resolved);
        free (resolved);
        return path;
    }
   #endif

    return folder.getLinkedTarget().getFullPathName();
}

// Every visible folder below root at any depth. A folder reached a second time through a symbolic
// link, or a link back to root or above it, is neither listed nor entered, so a link cycle cannot
// make the scan endless. (The framework's own cycle check compares link paths, not the folders they
// lead to, and walks round a link to a parent folder until the path grows too long.)
void collectSubFolders (const juce::File& folder, const juce::String& rootReal, std::set<juce::String>& seen,
                        std::vector<juce::File>& folders)
{
    std::vector<juce::File> children;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*",
                                                           juce::File::findDirectories | juce::File::ignoreHiddenFiles))
        children.push_back (entry.getFile());

    for (const auto& child : sortedByPath (std::move (children)))
    {
        const auto real = realPath (child);

        if (seen.count (real) > 0 || rootReal.startsWith (juce::File::addTrailingSeparator (real)))
            continue;

        seen.insert (real);
        folders.push_back (child);
        collectSubFolders (child, rootReal, seen, folders);
    }
}

std::vector<juce::File> subFoldersOf (const juce::File& root)
{
    const auto rootReal = realPath (root);
    std::set<juce::String> seen { rootReal };
    std::vector<juce::File> folders;
    collectSubFolders (root, rootReal, seen, folders);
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
