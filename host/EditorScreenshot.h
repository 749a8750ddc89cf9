#pragma once

#include "HostedPlugin.h"

// qvhost editor: opens the plug-in's editor in a window as a host does and writes a PNG of what the
// window shows, read back from the X server (so the plug-in's own child window is in it).
namespace qvhost
{
// Run before the plug-in is loaded: with --settings FILE or --scale S the plug-in reads a settings
// file of its own in a scratch folder (a copy of FILE, with the scale written into it), never the
// user's. Returns the scratch folder to delete afterwards, or none.
juce::File prepareEditorSettings (const juce::StringArray& args);

// findParameter maps a parameter ID or index text to an index (-1 when unknown). With --play S the
// host's transport runs for S seconds from the bar line (at --tempo BPM, default 120) while the editor
// is open, in blocks at the rate the plug-in was prepared for.
// The plug-in's open editor window as the X server shows it, after moving the pointer to `mouse` when
// that lies inside; invalid, with error set, without one or without X11.
juce::Image captureEditorWindow (HostedPlugin& plugin, juce::Point<int> mouse, juce::String& error);

// Runs the host's message loop until the open editor's picture has held still for `quietMilliseconds`;
// false when it kept changing (or could not be read) for `limitMilliseconds`. Sections that follow a
// host's set by polling (the effects section looks at its slot every 500 ms, the filter section at its
// mode every 300 ms) have then caught up, so a picture or a press meets the view the set asked for. Not
// for a window that keeps moving (automation, a playing transport).
bool waitForSettledEditor (HostedPlugin& plugin, int quietMilliseconds = 700, int limitMilliseconds = 20000);

// A click of mouse button `button` (1 left, 3 right) at a point of the open editor's window, pressed
// and released by the X server itself (XTEST), as a user's; the host's messages run meanwhile.
bool clickEditorWindow (HostedPlugin& plugin, juce::Point<int> at, int button, juce::String& error);

int runEditorScreenshot (HostedPlugin& plugin, const juce::StringArray& args,
                         const std::function<int (const juce::String&)>& findParameter, double sampleRate);
} // namespace qvhost
