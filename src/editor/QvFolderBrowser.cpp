#include "QvFolderBrowser.h"

QvFolderBrowser::~QvFolderBrowser()
{
    if (viewer != nullptr)
        viewer->isRunning();   // collects the viewer's exit status if it has already ended
}

bool QvFolderBrowser::open (const juce::File& folder)
{
    if (! folder.isDirectory())
        return false;

   #if JUCE_LINUX || JUCE_BSD
    if (viewer != nullptr)
        viewer->isRunning();   // collects the previous viewer's exit status

    viewer = std::make_unique<juce::ChildProcess>();
    return viewer->start (juce::StringArray { "xdg-open", folder.getFullPathName() }, 0);
   #else
    return folder.startAsProcess();
   #endif
}
