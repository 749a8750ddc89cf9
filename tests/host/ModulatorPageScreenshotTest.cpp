// The LFO, envelope-follower and envelope pages, and the effect panel's captions per effect type, as a
// host shows them at 100 %: qvhost opens the editor with a slot set to a kind (or an effect unit to a
// type), plays the transport in real time where a display should run, and the window's PNG is read by
// shapes and mean brightness of areas, never by text.
#include "support/EditorShot.h"
#include "support/PictureMeasure.h"

namespace
{
using Rect = juce::Rectangle<int>;

float meanBrightness (const juce::Image& image, Rect area)
{
    return qvtest::meanColour (image, area).getPerceivedBrightness();
}

bool isLight (const juce::Image& image, int x, int y, float level)
{
    return image.getPixelAt (x, y).getPerceivedBrightness() > level;
}

// A light disc at least 7 pixels across somewhere in the area, at least `rows` of it showing (a line
// is thinner than 4).
bool hasDisc (const juce::Image& image, Rect area, int rows = 7)
{
    for (int y = area.getY(); y + rows <= area.getBottom(); ++y)
        for (int x = area.getX(); x + 7 <= area.getRight(); ++x)
        {
            bool all = true;

            for (int j = 0; j < rows && all; ++j)
                for (int i = 0; i < 7 && all; ++i)
                    all = isLight (image, x + i, y + j, 0.6f);

            if (all)
                return true;
        }

    return false;
}

// The largest share of the middle half of the area's width that one row fills with light.
float widestRow (const juce::Image& image, Rect area)
{
    float widest = 0.0f;
    const auto from = area.getX() + area.getWidth() / 4, to = area.getRight() - area.getWidth() / 4;

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        int lit = 0;

        for (int x = from; x < to; ++x)
            lit += isLight (image, x, y, 0.3f) ? 1 : 0;

        widest = juce::jmax (widest, (float) lit / (float) (to - from));
    }

    return widest;
}

juce::Image shot (qvtest::Format format, const juce::StringArray& args, const juce::String& name)
{
    juce::String output;
    const auto image = qvtest::editorShot (format, args, output);
    EXPECT_TRUE (image.isValid()) << output;

    if (image.isValid())
    {
        EXPECT_EQ (image.getWidth(), 1198);
        EXPECT_EQ (image.getHeight(), 711);
        qvtest::keepEditorShot (image, name);
    }

    return image;
}

// The pages of the shown slot in the window at 100 %.
// The LFO display from its top row: a held level at the top of its range draws its line and the upper
// half of the dot in rows 383 and 384.
const Rect lfoDisplay (116, 383, 389, 178);
const Rect followerPlot (146, 343, 596, 119);
const Rect envelopeField (109, 339, 670, 170);
const Rect envelopeBarStrip (98, 323, 692, 16);
const Rect syncToggle (270, 548, 42, 17);

Rect lfoWaveButton (int k)
{
    return { 117 + 49 * k, 340, 40, 28 };
}

struct PageCase
{
    const char* name;
    qvtest::Format format;
    juce::StringArray args;
    std::function<void (const juce::Image&)> check;
};

void expectWaveButtonLit (const juce::Image& image, int lit)
{
    for (int k = 0; k < 8; ++k)
        if (k != lit)
            EXPECT_GT (meanBrightness (image, lfoWaveButton (lit)), meanBrightness (image, lfoWaveButton (k)) + 0.2f) << k;
}

void expectTraceRan (const juce::Image& image)
{
    // The follower's trace, filled below, on the left; the plot still black where the sweep has not been.
    const auto traced = meanBrightness (image, { followerPlot.getX() + 60, followerPlot.getY() + 60, 180, 50 });
    const auto ahead = meanBrightness (image, { followerPlot.getRight() - 90, followerPlot.getY() + 60, 80, 50 });
    EXPECT_GT (traced, 0.08f);
    EXPECT_LT (ahead, 0.02f);
}

void expectEnvelopePage (const juce::Image& image, bool synced)
{
    // The frame line round the field, the one point at the bottom left, the running position bar.
    EXPECT_NEAR (image.getPixelAt (envelopeField.getX(), envelopeField.getY() + 61).getPerceivedBrightness(), 0.28f, 0.05f);
    EXPECT_TRUE (qvtest::anyPixel (image, { envelopeField.getX(), envelopeField.getBottom() - 8, 8, 8 },
                                   [] (juce::Colour c) { return c.getPerceivedBrightness() > 0.8f; }));
    EXPECT_TRUE (qvtest::anyPixel (image, envelopeBarStrip, [] (juce::Colour c) { return c.getPerceivedBrightness() > 0.95f; }));
    EXPECT_EQ (meanBrightness (image, syncToggle) > 0.09f, synced) << meanBrightness (image, syncToggle);
}

const PageCase pageCases[] = {
    { "MOD1 LFO Sin, VST2", qvtest::Format::vst2, { "--set", "m1_typ=0", "--play", "1.2" },
      [] (const juce::Image& image)
      {
          expectWaveButtonLit (image, 0);
          EXPECT_TRUE (hasDisc (image, lfoDisplay)) << "the running dot";
          EXPECT_LT (widestRow (image, lfoDisplay), 0.5f) << "a curve, no flat line";
      } },
    { "MOD2 LFO Rnd", qvtest::Format::vst3, { "--set", "mod_modunit=1", "--set", "m2_typ=0", "--set", "m2_lfo_wave=1", "--play", "2.6" },
      [] (const juce::Image& image)
      {
          expectWaveButtonLit (image, 7);
          // The held level is random: at either end of its range the display's edge cuts the dot in half.
          EXPECT_TRUE (hasDisc (image, lfoDisplay, 5)) << "the running dot";
          EXPECT_GT (widestRow (image, lfoDisplay), 0.9f) << "the flat line at the held level";
      } },
    { "MOD1 EnvF", qvtest::Format::vst3, { "--set", "m1_typ=0.75", "--play", "2.5", "--signal", "noise" }, expectTraceRan },
    { "MOD2 EnvF, VST2", qvtest::Format::vst2, { "--set", "mod_modunit=1", "--set", "m2_typ=0.75", "--play", "2.5", "--signal", "noise" },
      expectTraceRan },
    { "MOD1 MPEnv", qvtest::Format::vst3, { "--set", "m1_typ=1", "--play", "0.6" },
      [] (const juce::Image& image) { expectEnvelopePage (image, false); } },
    { "MOD2 MPEnv synced", qvtest::Format::vst3, { "--set", "mod_modunit=1", "--set", "m2_typ=1", "--set", "m2_mpenv_sync=1", "--play", "0.6" },
      [] (const juce::Image& image) { expectEnvelopePage (image, true); } },
};

// The effect panel's four knobs and four switch buttons, left to right.
Rect fxKnob (int k) { return { 828 + 89 * k, 408, 64, 60 }; }
Rect fxButton (int k) { return { 827 + 89 * k, 484, 68, 18 }; }

struct CaptionCase
{
    const char* name;
    juce::StringArray args;
    std::array<bool, 4> knobsOn;     // captioned knobs are enabled, "---" ones dimmed
    std::array<bool, 4> buttonsOn;   // switch buttons drawn, "---" ones a dim placeholder
};

const CaptionCase captionCases[] = {
    { "FX1 PingPong Delay", { "--set", "fx1_on=1", "--set", "fx1_typ=0.0588235" }, { true, true, true, true }, { true, true, false, true } },
    { "FX1 Freq Shifter", { "--set", "fx1_on=1", "--set", "fx1_typ=0.588235" }, { true, true, true, false }, { false, false, false, false } },
    { "FX2 Formant", { "--set", "fx_unitsel=1", "--set", "fx2_on=1", "--set", "fx2_typ=0.470588" }, { true, true, true, true }, { false, false, false, false } },
    { "FX2 EnvShaper", { "--set", "fx_unitsel=1", "--set", "fx2_on=1", "--set", "fx2_typ=0.823529" }, { true, true, true, true }, { true, true, false, false } },
};

// ctest lists the cases by these names.
void PrintTo (const PageCase& c, std::ostream* os) { *os << c.name; }
void PrintTo (const CaptionCase& c, std::ostream* os) { *os << c.name; }

class ModulatorPageScreenshot : public ::testing::TestWithParam<PageCase> {};
class EffectCaptionScreenshot : public ::testing::TestWithParam<CaptionCase> {};

std::string caseName (const char* name)
{
    return juce::String (name).retainCharacters ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789").toStdString();
}
} // namespace

TEST_P (ModulatorPageScreenshot, ShowsThePageWithItsDisplayRunning)
{
    if (! qvtest::canTakeEditorShots())
        GTEST_SKIP() << "needs xvfb-run";

    const auto& c = GetParam();
    const auto image = shot (c.format, c.args, c.name);

    if (image.isValid())
        c.check (image);
}

TEST_P (EffectCaptionScreenshot, DimsTheUnusedKnobsAndButtons)
{
    if (! qvtest::canTakeEditorShots())
        GTEST_SKIP() << "needs xvfb-run";

    const auto& c = GetParam();
    const auto image = shot (qvtest::Format::vst3, c.args, c.name);

    if (! image.isValid())
        return;

    for (int k = 0; k < 4; ++k)
    {
        const auto knob = meanBrightness (image, fxKnob (k)), button = meanBrightness (image, fxButton (k));
        EXPECT_EQ (knob > 0.14f, c.knobsOn[(size_t) k]) << "knob " << k << ": " << knob;
        EXPECT_EQ (button > 0.16f, c.buttonsOn[(size_t) k]) << "button " << k << ": " << button;
    }
}

INSTANTIATE_TEST_SUITE_P (ModPages, ModulatorPageScreenshot, ::testing::ValuesIn (pageCases),
                          [] (const ::testing::TestParamInfo<PageCase>& info) { return caseName (info.param.name); });
INSTANTIATE_TEST_SUITE_P (FxCaptions, EffectCaptionScreenshot, ::testing::ValuesIn (captionCases),
                          [] (const ::testing::TestParamInfo<CaptionCase>& info) { return caseName (info.param.name); });
