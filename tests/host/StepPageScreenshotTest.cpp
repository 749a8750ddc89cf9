// The step pages as a host shows them at 100 %: qvhost opens the editor with a modulator slot set to
// the step sequencer or the step LFO and a few steps raised, plays the transport for a moment, and the
// window's PNG shows that page in the modulation section: the raised columns, the highlight on the
// step the unit plays, and under the step LFO's grid its rate row in the mode chosen. Mean colours of
// areas only; no pixel of text is compared.
#include "support/EditorShot.h"
#include "support/PictureMeasure.h"

namespace
{
using Rect = juce::Rectangle<int>;

// The page in the window at 100 %, and the rows within it.
constexpr int columnX = 109, columnStep = 42, columnWidth = 40;
constexpr int gridTop = 365;
const Rect seqOnOffRow (104, 509, 680, 19);
const Rect lfoRateRow (104, 510, 680, 21);

using qvtest::meanColour;

float brightness (juce::Colour c)
{
    return c.getPerceivedBrightness();
}

// Step k's column (from 0), its upper part (above a low value's shape) or all of it.
Rect column (int k, int gridHeight, bool upperPart)
{
    return { columnX + columnStep * k, gridTop, columnWidth, upperPart ? gridHeight / 2 : gridHeight };
}

struct Case
{
    const char* name;
    qvtest::Format format;
    juce::StringArray args;
    bool stepLfo;
    int gridHeight;
    int raisedStep;       // raised to 0.9 with a full waveform, from 0
    int playingStep;      // where the transport left the unit, from 0
    bool rateBoxes;       // the step LFO's rate row in mode 2
};

// At 120 bpm a sixteenth lasts 0.125 s; the transport stops a half step into the step named.
const Case cases[] = {
    { "MOD1 step sequencer, VST2", qvtest::Format::vst2,
      { "--set", "m1_typ=0.5", "--set", "m1_sseq_spd=0.125", "--set", "m1_sseq_vl3=0.9", "--set", "m1_sseq_w3=1",
        "--play", "1.06" },
      false, 116, 2, 8, false },
    { "MOD2 step sequencer, window from step 5", qvtest::Format::vst3,
      { "--set", "mod_modunit=1", "--set", "m2_typ=0.5", "--set", "m2_sseq_spd=0.125", "--set", "m2_sseq_start=0.2667",
        "--set", "m2_sseq_vl14=0.9", "--set", "m2_sseq_w14=1", "--play", "0.56" },
      false, 116, 13, 8, false },
    { "MOD1 step LFO, rate mode 1", qvtest::Format::vst3,
      { "--set", "m1_typ=0.25", "--set", "m1_slfo_spd=0.125", "--set", "m1_slfo_vl10=0.9", "--set", "m1_slfo_w10=1",
        "--play", "0.81" },
      true, 103, 9, 6, false },
    { "MOD2 step LFO, rate mode 2", qvtest::Format::vst3,
      { "--set", "mod_modunit=1", "--set", "m2_typ=0.25", "--set", "m2_slfo_spd=0.125", "--set", "m2_slfo_stepratemode=1",
        "--set", "m2_slfo_vl1=0.9", "--set", "m2_slfo_w1=1", "--play", "0.31" },
      true, 103, 0, 2, true },
};

// ctest lists each case by its name, not its bytes.
void PrintTo (const Case& c, std::ostream* os)
{
    *os << c.name;
}

class StepPageScreenshot : public ::testing::TestWithParam<Case> {};
} // namespace

TEST_P (StepPageScreenshot, ShowsThePatternTheHighlightAndTheRows)
{
    const auto& c = GetParam();

    if (! qvtest::canTakeEditorShots())
        GTEST_SKIP() << "needs xvfb-run";

    juce::String output;
    const auto image = qvtest::editorShot (c.format, c.args, output);
    ASSERT_TRUE (image.isValid()) << output;
    ASSERT_EQ (image.getWidth(), 1198);
    ASSERT_EQ (image.getHeight(), 711);

    qvtest::keepEditorShot (image, c.name);

    // The raised step stands out from every column but the highlighted one, and the highlight lies over
    // the playing step alone: its upper part is lighter than every other column's but the raised one's.
    for (int k = 0; k < 16; ++k)
    {
        if (k == c.raisedStep)
            continue;

        if (k != c.playingStep)
            EXPECT_GT (brightness (meanColour (image, column (c.raisedStep, c.gridHeight, false))),
                       brightness (meanColour (image, column (k, c.gridHeight, false))) + 0.02f) << "raised step against " << k;

        if (k != c.playingStep)
            EXPECT_GT (brightness (meanColour (image, column (c.playingStep, c.gridHeight, true))),
                       brightness (meanColour (image, column (k, c.gridHeight, true))) + 0.02f) << "highlight against " << k;
    }

    // Under the step sequencer's grid the lit on/off row; under the step LFO's the dark rate row, whose
    // number boxes (mode 2) draw less light than its menus (mode 1).
    const auto under = meanColour (image, c.stepLfo ? lfoRateRow : seqOnOffRow);

    if (! c.stepLfo)
    {
        EXPECT_GT (brightness (under), 0.4f) << under.toDisplayString (true);
    }
    else if (c.rateBoxes)
    {
        EXPECT_LT (brightness (under), 0.08f) << under.toDisplayString (true);
    }
    else
    {
        EXPECT_GT (brightness (under), 0.09f) << under.toDisplayString (true);
        EXPECT_LT (brightness (under), 0.3f) << under.toDisplayString (true);
    }
}

INSTANTIATE_TEST_SUITE_P (Pages, StepPageScreenshot, ::testing::ValuesIn (cases),
                          [] (const ::testing::TestParamInfo<Case>& info)
                          {
                              return juce::String (info.param.name).retainCharacters ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789")
                                  .toStdString();
                          });
