// qvhost editor --cpu as a user runs it, on an X server of its own: both builds of the plug-in side by
// side, each with its editor open and closed while the audio plays, and every figure printed. The
// figures themselves depend on the machine and are not judged here.
#include "support/EditorShot.h"

namespace
{
// Finds the number that follows the (occurrence+1)-th appearance of label: the loop cuts the text
// just past each match, so with "open: 2.1 … open: 3.4" and occurrence 1 it returns 3.4. It
// returns NaN when the label appears fewer times, and NaN fails every comparison below.
double figureAfter (const juce::String& text, const juce::String& label, int occurrence)
{
    auto rest = text;

    // The bound is inclusive, so occurrence 0 means the first appearance.
    for (int i = 0; i <= occurrence; ++i)
    {
        const auto at = rest.indexOf (label);

        if (at < 0)
            return std::nan ("");

        rest = rest.substring (at + label.length());
    }

    // JUCE reads text that holds no number there as 0, which the "greater than 0" checks below
    // reject.
    return rest.trimStart().getDoubleValue();
}
} // namespace

TEST (EditorCostTool, PrintsEachPluginsEditorCostAndFirstPaintWithTheRatios)
{
    if (! qvtest::canTakeEditorShots())
        GTEST_SKIP() << "needs xvfb-run";

    juce::ChildProcess host;
    // The first plug-in file is A and the one after --vs is B, matching the A and B lines checked
    // below.
    const juce::StringArray command { "xvfb-run", "-a", "-s", "-screen 0 1600x1200x24", juce::File (QV_QVHOST_PATH).getFullPathName(),
                                      "editor", qvtest::pluginFile (qvtest::Format::vst2).getFullPathName(), "--cpu",
                                      "--signal", "noise", "--seconds", "0.3", "--repeats", "2",
                                      "--vs", qvtest::pluginFile (qvtest::Format::vst3).getFullPathName(), "--set", "m1_typ=0.5" };
    ASSERT_TRUE (host.start (command));
    // The output is read in full before the wait, so the timeout only limits how long the run may
    // take.
    const auto text = host.readAllProcessOutput();
    ASSERT_TRUE (host.waitForProcessToFinish (120000));
    EXPECT_EQ (host.getExitCode(), 0u) << text;

    EXPECT_TRUE (text.contains ("44100 Hz, blocks of 512 played in real time, noise, transport playing at 120 BPM")) << text;
    EXPECT_TRUE (text.contains ("A: QV-Tarvex (VST2, QV-Tarvex.so), editor 1198 x 711")) << text;
    EXPECT_TRUE (text.contains ("B: QV-Tarvex (VST3, QV-Tarvex.vst3), editor 1198 x 711")) << text;
    EXPECT_TRUE (text.contains ("ratio A/B: editor ")) << text;

    // Each label is checked at its first two appearances.
    for (int k = 0; k < 2; ++k)
    {
        EXPECT_GT (figureAfter (text, "open:", k), 0.0) << text;
        EXPECT_GT (figureAfter (text, "closed:", k), 0.0) << text;
        // The editor figure may be zero or negative; only a missing or non-numeric value fails.
        EXPECT_TRUE (std::isfinite (figureAfter (text, "editor:", k))) << text;
        EXPECT_GT (figureAfter (text, "first paint:", k), 0.0) << text;
    }
}

TEST (EditorCostTool, RefusesAParameterThePluginDoesNotHave)
{
    if (! qvtest::canTakeEditorShots())
        GTEST_SKIP() << "needs xvfb-run";

    juce::ChildProcess host;
    ASSERT_TRUE (host.start (juce::StringArray { "xvfb-run", "-a", juce::File (QV_QVHOST_PATH).getFullPathName(), "editor",
                                                 qvtest::pluginFile (qvtest::Format::vst2).getFullPathName(), "--cpu",
                                                 "--set", "no_such_id=1", "--seconds", "0.1", "--repeats", "1" }));
    const auto text = host.readAllProcessOutput();
    ASSERT_TRUE (host.waitForProcessToFinish (60000));
    // A parameter ID the plug-in lacks must make the run end with exit code 1 and name that ID.
    EXPECT_EQ (host.getExitCode(), 1u) << text;
    EXPECT_TRUE (text.contains ("has no parameter no_such_id")) << text;
}
