// The filter section as a host shows it at 100 %: for each filter mode, qvhost opens the editor with
// "filt_mode" set and the window's PNG shows that mode's panel in its place and none of the four
// others. Each panel is recognised by its frame lines and label frames, never by text.
#include "support/EditorShot.h"

namespace
{
using Rect = juce::Rectangle<int>;

const juce::Colour panelFace (0xff2f3337);

// The mode panels' place in the window at 100 %.
const Rect modeArea (142, 46, 681, 264);

struct ModePicture
{
    const juce::Image& image;

    juce::Colour at (int x, int y) const { return image.getPixelAt (modeArea.getX() + x, modeArea.getY() + y); }

    static int brightness (juce::Colour c) { return c.getRed() + c.getGreen() + c.getBlue(); }

    // A dark line one or two pixels wide through (x, y) of the panel, with the panel's face either side.
    bool verticalLine (int x, int y) const
    {
        const auto darkest = juce::jmin (brightness (at (x - 1, y)), brightness (at (x, y)), brightness (at (x + 1, y)));
        return at (x - 3, y) == panelFace && at (x + 3, y) == panelFace && darkest < brightness (panelFace) - 30;
    }

    bool horizontalLine (int x, int y) const
    {
        const auto darkest = juce::jmin (brightness (at (x, y - 1)), brightness (at (x, y)), brightness (at (x, y + 1)));
        return at (x, y - 3) == panelFace && at (x, y + 3) == panelFace && darkest < brightness (panelFace) - 30;
    }

    // The right edge of a section label's grey frame at (x, y), the panel's face beyond it.
    bool labelEdge (int x, int y) const { return at (x, y) == juce::Colour (0xff707070) && at (x + 2, y) == panelFace; }
};

struct Mode
{
    const char* name;
    const char* normalised;
    std::function<bool (const ModePicture&)> shown;
};

// Where each panel's frame lines and labels lie at 681 x 264.
const Mode modes[] = {
    { "SVF", "0", [] (const ModePicture& p) { return p.horizontalLine (340, 80) && p.labelEdge (111, 20); } },
    { "Reso", "0.25", [] (const ModePicture& p) { return p.horizontalLine (340, 80) && p.labelEdge (67, 20); } },
    { "Xover", "0.5", [] (const ModePicture& p) { return p.horizontalLine (300, 53) && p.verticalLine (226, 150); } },
    { "Dual", "0.75", [] (const ModePicture& p) { return p.horizontalLine (600, 40) && p.verticalLine (342, 150); } },
    { "Vowel", "1", [] (const ModePicture& p) { return p.verticalLine (227, 30) && p.verticalLine (454, 30); } },
};

class FilterSectionScreenshot : public ::testing::TestWithParam<int> {};
} // namespace

TEST_P (FilterSectionScreenshot, ShowsTheSelectedModesPanelAlone)
{
    const auto& mode = modes[GetParam()];

    if (! qvtest::canTakeEditorShots())
        GTEST_SKIP() << "needs xvfb-run";

    juce::String output;
    const auto image = qvtest::editorShot (qvtest::Format::vst3, { "--set", juce::String ("filt_mode=") + mode.normalised }, output);
    ASSERT_TRUE (image.isValid()) << output;
    ASSERT_EQ (image.getWidth(), 1198);
    ASSERT_EQ (image.getHeight(), 711);

    const ModePicture picture { image };

    for (const auto& other : modes)
        EXPECT_EQ (other.shown (picture), &other == &mode) << other.name;

    // Inside the mode selector's frame, and the filter dry/wet caption over the section's face.
    EXPECT_EQ (image.getPixelAt (72, 66).getARGB(), 0xff0b0d0eu);
    const auto caption = image.getPixelAt (27, 249);
    const auto expected = panelFace.overlaidWith (juce::Colour (0x68a9dde7));
    EXPECT_NEAR (caption.getRed(), expected.getRed(), 1) << caption.toDisplayString (true);
    EXPECT_NEAR (caption.getGreen(), expected.getGreen(), 1) << caption.toDisplayString (true);
    EXPECT_NEAR (caption.getBlue(), expected.getBlue(), 1) << caption.toDisplayString (true);

    // The equaliser's band icons in their strip.
    EXPECT_TRUE (qvtest::anyPixel (image, { 958, 104, 232, 26 }, [] (juce::Colour c) { return c == juce::Colour (0xff909090); }));
}

INSTANTIATE_TEST_SUITE_P (Modes, FilterSectionScreenshot, ::testing::Range (0, 5),
                          [] (const ::testing::TestParamInfo<int>& info) { return std::string (modes[info.param].name); });
