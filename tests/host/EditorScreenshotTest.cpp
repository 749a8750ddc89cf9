// The editor as a host shows it: qvhost opens the built plug-in's editor in a window on a screen large
// enough for 200 %, and the PNG it reads back from the X server is checked at the main panel's
// rectangles and, at the base size, inside the section panels. Shapes and colours only; no pixel of
// text is compared.
#include "support/EditorShot.h"

namespace
{
using Rect = juce::Rectangle<int>;

struct Shot
{
    qvtest::Format format;
    const char* scale;
    int width, height;
    Rect filter, mod, fx, randomizer, input, output, content, header, strip, infoIcon;
    juce::Point<int> mouse;   // over the colour button, so the strip shows its tooltip
    juce::Point<int> menuBarSlot;   // in the menu bar's empty slot between the version and "Menu"
};

const Shot shots[] = {
    { qvtest::Format::vst2, "0.5", 599, 355, { 2, 21, 595, 136 }, { 5, 161, 392, 127 }, { 401, 161, 194, 127 },
      { 4, 293, 234, 43 }, { 242, 293, 150, 43 }, { 396, 293, 199, 43 }, { 2, 21, 595, 317 }, { 8, 4, 583, 14 },
      { 20, 342, 364, 8 }, { 7, 343, 6, 6 }, { 525, 10 }, { 155, 11 } },
    { qvtest::Format::vst3, "1", 1198, 711, { 5, 42, 1188, 272 }, { 8, 318, 787, 262 }, { 799, 318, 392, 262 },
      { 7, 585, 472, 89 }, { 483, 585, 304, 89 }, { 791, 585, 400, 89 }, { 5, 42, 1188, 634 }, { 16, 8, 1166, 27 },
      { 43, 685, 727, 17 }, { 14, 686, 15, 15 }, { 1050, 20 }, { 310, 21 } },
    { qvtest::Format::vst3, "2", 2396, 1422, { 11, 85, 2374, 541 }, { 14, 630, 1578, 533 }, { 1596, 630, 787, 533 },
      { 13, 1168, 946, 181 }, { 963, 1168, 613, 181 }, { 1580, 1168, 803, 181 }, { 11, 85, 2374, 1266 },
      { 31, 15, 2334, 56 }, { 88, 1370, 1454, 34 }, { 27, 1371, 32, 32 }, { 2100, 40 }, { 620, 43 } } };

using qvtest::anyPixel;

// Pixels inside the section panels at the base size, where no text is drawn: the menu bar's
// background, unlit meter segments, the faces of the output switches and the randomizer's caption
// boxes, whose shade follows the base colour.
void expectSectionColours (const juce::Image& image, juce::Colour base)
{
    auto at = [&] (int x, int y) { return image.getPixelAt (x, y); };
    EXPECT_EQ (at (310, 21), juce::Colour (0xff000000)) << "menu bar";
    EXPECT_EQ (at (910, 20), juce::Colour (0xff000000)) << "menu bar";

    for (int x : { 716, 751, 1124, 1158 })
        EXPECT_EQ (at (x, 610), juce::Colour (0xff121212)) << "unlit meter segment at x " << x;

    EXPECT_EQ (at (1012, 610), juce::Colour (0xff2a2d31)) << "limiter switch";
    EXPECT_EQ (at (1012, 648), juce::Colour (0xff2a2d31)) << "bypass switch";

    for (int column = 0; column < 6; ++column)
        EXPECT_EQ (at (117 + 60 * column, 598), base.brighter (0.3f)) << "randomizer caption " << column;
}

class EditorScreenshot : public ::testing::TestWithParam<Shot> {};
} // namespace

TEST_P (EditorScreenshot, ShowsTheFrameAtTheMainPanelsRectangles)
{
    const auto& shot = GetParam();

    if (! qvtest::canTakeEditorShots())
        GTEST_SKIP() << "needs xvfb-run for a screen large enough for 200 %";

    juce::String output;
    const auto image = qvtest::editorShot (shot.format, { "--scale", shot.scale, "--mouse",
                                                          juce::String (shot.mouse.x) + "," + juce::String (shot.mouse.y) }, output);
    ASSERT_TRUE (image.isValid()) << output;
    EXPECT_TRUE (output.contains ("editor: " + juce::String (shot.width) + " x " + juce::String (shot.height))) << output;
    ASSERT_EQ (image.getWidth(), shot.width);
    ASSERT_EQ (image.getHeight(), shot.height);

    const juce::Colour black (0xff000000), panel (0xff2f3337), names (0xff616161), icon (0xffdddddd);
    auto at = [&] (int x, int y) { return image.getPixelAt (x, y); };

    // The sections are full of controls (FilterSectionScreenshotTest looks at the filter section's);
    // their own faces show at their corners (the filter section's lower edge is a line).
    for (auto r : { shot.filter, shot.mod, shot.fx, shot.randomizer, shot.input, shot.output })
    {
        EXPECT_EQ (at (r.getX() + 1, r.getY() + 1), panel) << r.toString();

        if (r != shot.filter)
            EXPECT_EQ (at (r.getRight() - 2, r.getBottom() - 2), panel) << r.toString();
    }

    EXPECT_EQ (at (shot.menuBarSlot.x, shot.menuBarSlot.y), black) << "menu bar";

    if (shot.width == 1198)
        expectSectionColours (image, juce::Colour (0xff59bed2));

    const auto& a = shot.content;

    for (auto p : { juce::Point<int> (0, 0), { shot.width / 2, a.getY() - 2 }, { a.getX() - 1, shot.height / 2 },
                    { a.getRight(), shot.height / 2 }, { shot.width - 1, a.getY() + 5 }, { shot.width / 2, a.getBottom() + 1 },
                    { shot.width - 30, shot.height - 2 } })
        EXPECT_EQ (at (p.x, p.y), black) << p.toString();

    const auto& h = shot.header;
    EXPECT_TRUE (anyPixel (image, h.withWidth (h.getWidth() / 4), [&] (juce::Colour c) { return c == names; })) << "QV-TARVEX";
    EXPECT_TRUE (anyPixel (image, h.withTrimmedLeft (h.getWidth() * 3 / 4), [&] (juce::Colour c) { return c == names; })) << "QV-Plugins";
    EXPECT_TRUE (anyPixel (image, shot.infoIcon, [&] (juce::Colour c) { return c == icon; })) << "information icon";

    // The colour button's tooltip in the strip: light text inside it, nothing on the rows around it.
    const auto& s = shot.strip;
    EXPECT_TRUE (anyPixel (image, s, [] (juce::Colour c) { return c.getBrightness() > 0.5f; })) << "tooltip text";
    EXPECT_FALSE (anyPixel (image, { s.getX(), s.getY() - 2, s.getWidth(), 1 }, [&] (juce::Colour c) { return c != black; }));
    EXPECT_FALSE (anyPixel (image, { s.getX(), s.getBottom() + 1, s.getWidth(), 1 }, [&] (juce::Colour c) { return c != black; }));
    EXPECT_FALSE (anyPixel (image, { s.getRight() + 2, s.getY(), shot.width - s.getRight() - 40, s.getHeight() },
                            [] (juce::Colour c) { return c.getBrightness() > 0.5f; })) << "right of the strip";
}

TEST (EditorScreenshotColours, SectionsTakeTheBaseColourOfTheSettings)
{
    if (! qvtest::canTakeEditorShots())
        GTEST_SKIP() << "needs xvfb-run";

    const auto settings = juce::File::createTempFile (".ini");
    settings.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>"
                              "<VALUE name=\"basecolor\" val=\"ffd07030\"/></PROPERTIES>\n");
    juce::String output;
    const auto image = qvtest::editorShot (qvtest::Format::vst3, { "--settings", settings.getFullPathName(), "--scale", "1" }, output);
    settings.deleteFile();
    ASSERT_TRUE (image.isValid()) << output;
    ASSERT_EQ (image.getWidth(), 1198);
    expectSectionColours (image, juce::Colour (0xffd07030));
}

INSTANTIATE_TEST_SUITE_P (Scales, EditorScreenshot, ::testing::ValuesIn (shots),
                          [] (const ::testing::TestParamInfo<Shot>& info)
                          {
                              return std::string (info.param.format == qvtest::Format::vst3 ? "VST3_" : "VST2_")
                                   + juce::String (info.param.width).toStdString();
                          });
