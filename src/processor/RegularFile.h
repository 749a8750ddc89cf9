#pragma once

#include <juce_core/juce_core.h>

// Files named from outside (a dropped or listed preset, the settings file) may be anything the file
// system holds: a named pipe, whose opening waits for a writer that never comes, a device that never
// ends, or a file far bigger than any the plug-in writes. This reads one only when it is a regular file
// of at most maxBytes, without ever waiting on it, and gives false otherwise (data then holds nothing).
bool readRegularFile (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& data);
