// qvhost bench through the host library: two builds of the plug-in timed side by side, their settings
// shown, and a setting the plug-in does not have refused.
#include "support/PluginFixture.h"
#include "Bench.h"

#include <iostream>
#include <sstream>

using namespace qvtest;

TEST (QvhostBench, TimesTwoPluginsSideBySideAndRefusesUnknownSettings)
{
    std::ostringstream printed;
    auto* previous = std::cout.rdbuf (printed.rdbuf());
    const auto other = pluginFile (Format::vst3).getFullPathName();
    const auto result = qvhost::runBench (pluginFile (Format::vst2),
                                          { "--set", "fx1_on=1", "--set", "fx1_typ=0.6470588", "--vs", other, "--set", "fx1_on=0",
                                            "--seconds", "0.05", "--repeats", "2" }, 44100.0, 256);
    const auto unknown = qvhost::runBench (pluginFile (Format::vst2), { "--set", "no_such_id=1", "--seconds", "0.05" }, 44100.0, 256);
    std::cout.rdbuf (previous);

    EXPECT_EQ (result, 0) << printed.str();
    EXPECT_EQ (unknown, 1);

    const auto text = juce::String (printed.str());
    EXPECT_TRUE (text.contains ("A: QV-Tarvex (VST2")) << text;
    EXPECT_TRUE (text.contains ("B: QV-Tarvex (VST3")) << text;
    EXPECT_TRUE (text.contains ("FX1 Type = 11")) << text;
    EXPECT_TRUE (text.contains ("ratio A/B: ")) << text;
}
