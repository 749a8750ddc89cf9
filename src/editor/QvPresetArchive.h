#pragma once

#include <juce_core/juce_core.h>

// Preset files: a zip archive whose entry 0 holds the plug-in state as an XML document. Readers take
// entry 0 whatever its name; the writer stores one entry, "<preset name>.qvpreset", deflated at level 1.
namespace QvPresetArchive
{
// A file bigger than this is refused unopened: the largest state the reader takes, stored without
// compression, fits with room to spare.
constexpr juce::int64 maxArchiveBytes = 2 * 1024 * 1024;

struct ReadResult
{
    bool hasEntry = false;                  // the file is an archive with an entry 0
    std::unique_ptr<juce::XmlElement> xml;  // entry 0 parsed as XML, when it is
};

// Only a regular file is opened (a named pipe would block the message thread for good), and entry 0
// goes through the bounded state reader: an entry bigger than the state limit is refused unread.
ReadResult read (const juce::File& archive);

// Builds the archive in memory and replaces target with it in one step; on failure the old file
// stays as it was and no scratch file is left. True when the archive is in place.
bool write (const juce::File& target, const juce::String& entryName, const juce::XmlElement& state);

// The write step of every preset file: creates the parent folders, writes the bytes to a scratch
// file beside the target, reads them back and moves the scratch file over the target. On failure the
// old file stays as it was and no scratch file is left. True when the bytes are in place.
bool replaceFileContent (const juce::File& target, const juce::MemoryBlock& content);
} // namespace QvPresetArchive
