#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

// The scan behind every preset menu (the plug-in's presets and the module presets of the modulator
// pages): each visible sub-folder of the preset folder at any depth, sorted by full path ignoring
// case, with the matching files directly inside it (hidden files included); then the matching files
// directly inside the folder itself (hidden files left out). A folder reached a second time through a
// symbolic link is neither listed nor entered, so a link cycle cannot make the scan endless.
namespace QvPresetFolderScan
{
struct Listing
{
    std::vector<std::pair<juce::File, std::vector<juce::File>>> subFolders;
    std::vector<juce::File> topFiles;
};

// The wildcard is matched against file names ignoring case on every platform.
Listing scan (const juce::File& root, const juce::String& wildcard);
} // namespace QvPresetFolderScan
