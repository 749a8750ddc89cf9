#pragma once

#include <juce_core/juce_core.h>

// qvhost editor PLUGIN --cpu: what an open editor costs the host while the audio plays, for one plug-in
// or several side by side.
//
// Each plug-in processes the signal on a thread of its own at the real-time pace of its rate and block
// size, as a host plays a project, while the message thread runs the host's loop. The process's CPU
// time per second of wall time is measured with the plug-in's editor open and shown, then with it
// closed, on the same audio; the difference is the editor's own cost. Every opening also times the
// editor from its creation to its first paint, read back from the X server. Repeats alternate the
// plug-ins and the order of the two phases, so that a drift of the machine reaches all alike.
namespace qvhost
{
// args are the command's arguments after PLUGIN. Options: --signal SPEC (default noise), --seconds S
// per phase (default 5), --repeats N (default 3), --scale X, --tempo BPM (default 120), --stopped,
// --vs OTHER (repeatable), --set ID=VALUE and --state-in FILE (each for the plug-in it follows).
// With --scale our own plug-in takes the scale from its settings (prepared before loading), every
// other plug-in from the host, as a content scale.
int runEditorCost (const juce::File& plugin, const juce::StringArray& args, double sampleRate, int blockSize);
} // namespace qvhost
