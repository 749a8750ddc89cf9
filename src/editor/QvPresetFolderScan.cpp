#include "QvPresetFolderScan.h"

#include <algorithm>
#include <cstdlib>
#include <set>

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

namespace QvPresetFolderScan
{
Listing scan (const juce::File& root, const juce::String& wildcard)
{
    Listing listing;

    if (! root.isDirectory())
        return listing;

    for (const auto& sub : subFoldersOf (root))
        listing.subFolders.emplace_back (sub, presetFilesIn (sub, wildcard, true));

    listing.topFiles = presetFilesIn (root, wildcard, false);
    return listing;
}
} // namespace QvPresetFolderScan
