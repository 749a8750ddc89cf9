#pragma once

// The threads of this process by name, as the system lists them (/proc/self/task/*/comm on Linux,
// where a thread's name is cut to 15 characters).
#include <juce_core/juce_core.h>

namespace qvtest
{
inline int countThreadsNamed (const juce::String& name)
{
    int count = 0;

    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        if (task.getChildFile ("comm").loadFileAsString().trimEnd() == name)
            ++count;

    return count;
}
} // namespace qvtest
