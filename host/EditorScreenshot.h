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
int runEditorScreenshot (HostedPlugin& plugin, const juce::StringArray& args,
                         const std::function<int (const juce::String&)>& findParameter, double sampleRate);
} // namespace qvhost
