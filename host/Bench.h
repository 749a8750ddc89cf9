#pragma once

#include <juce_core/juce_core.h>

namespace qvhost
{
// qvhost bench: times one plug-in, or two side by side, through the host interface and prints the cost
// per stereo frame. args are the command's arguments after PLUGIN.
int runBench (const juce::File& plugin, const juce::StringArray& args, double sampleRate, int blockSize);
}
