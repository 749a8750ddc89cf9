#pragma once

#include "HostedPlugin.h"

namespace qvhost
{
// A parameter of the plug-in by index, by one of our parameter IDs (for our own plug-in) or by the
// plug-in's parameter name (ignoring case); -1 when none fits.
int resolveParameter (HostedPlugin& plugin, const juce::String& key);

// Sets each "KEY=VALUE" (a normalised value 0..1; KEY as resolveParameter takes it); false, with the
// unknown key in error, when the plug-in has no such parameter.
bool applySettings (HostedPlugin& plugin, const juce::StringArray& assignments, juce::String& error);

// qvhost bench: times one plug-in, or two side by side, through the host interface and prints the cost
// per stereo frame. args are the command's arguments after PLUGIN.
int runBench (const juce::File& plugin, const juce::StringArray& args, double sampleRate, int blockSize);
}
