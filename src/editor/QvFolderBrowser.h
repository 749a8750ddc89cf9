#pragma once

#include <juce_core/juce_core.h>

// Opens folders in the desktop's file browser. On Linux it runs xdg-open with the path as its own
// argument, never through a shell, so no character of a folder name is ever run as a command; the
// last viewer started is kept so that its exit is collected. Message thread only.
class QvFolderBrowser
{
public:
    QvFolderBrowser() = default;
    ~QvFolderBrowser();

    // False when the folder is not an existing folder or the browser could not be started.
    bool open (const juce::File& folder);

private:
    std::unique_ptr<juce::ChildProcess> viewer;

    JUCE_DECLARE_NON_COPYABLE (QvFolderBrowser)
};
