// The filter section as a host shows it at 100 %: for each filter mode, qvhost opens the editor with
// "filt_mode" set and the window's PNG shows that mode's panel in its place and none of the four
// others. Each panel is recognised by its frame lines and label frames, never by text.
#include "support/EditorShot.h"
#include "support/FilterModePicture.h"

namespace
{
using namespace qvtest;

const juce::Colour panelFace = ModePicture::panelFace;

class FilterSectionScreenshot : public ::testing::TestWithParam<int> {};
} // namespace

TEST_P (FilterSectionScreenshot, ShowsTheSelectedModesPanelAlone)
{
    const auto& mode = filterModeViews()[(size_t) GetParam()];

    if (! qvtest::canTakeEditorShots())
        GTEST_SKIP() << "needs xvfb-run";

    juce::String output;
    const auto image = qvtest::editorShot (qvtest::Format::vst3, { "--set", juce::String ("filt_mode=") + mode.normalised }, output);
    ASSERT_TRUE (image.isValid()) << output;
    ASSERT_EQ (image.getWidth(), 1198);
    ASSERT_EQ (image.getHeight(), 711);

    const ModePicture picture { image };

    for (const auto& other : filterModeViews())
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
                          [] (const ::testing::TestParamInfo<int>& info) { return std::string (filterModeViews()[(size_t) info.param].name); });
