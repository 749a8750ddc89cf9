/*
 * Tests for the button looks. Pure sizing and label helpers are checked against tables. Painted
 * looks are wrapped in the LookButton rig, given a text, a size and a toggle state, and rendered
 * with paint(). The resulting image is then probed at chosen pixels for an exact colour or for
 * transparency. Every pixel coordinate assumes the size passed to the rig in the same test.
 */
#include "editor/QvCLAF_FlatButton.h"
#include "editor/QvCLAF_FlatButton2.h"
#include "editor/QvCLAF_FxButton.h"
#include "editor/QvCLAF_MenuButton.h"
#include "editor/QvCLAF_PowerButton.h"
#include "support/LookRig.h"
#include <gtest/gtest.h>

namespace
{
using qvtest::LookButton;
// These are the rig's off and on colours. Probes compare whole pixels against them exactly, so
// changing LookButton's colours changes what these tests expect.
const auto offColour = LookButton::offColour, onColour = LookButton::onColour;

// Returns false at the first pixel with any alpha, and true otherwise. An image with zero width or
// height counts as blank.
bool isBlank (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;

    return true;
}

// At an area height of 24 the expected size runs from 14 to 16 points depending only on the text,
// and "fx1" differs from "FX1", so case matters. A zero area height gives 0 points.
TEST (QvButtonLooks, FlatButtonTextSizes)
{
    struct Case
    {
        const char* text;
        int areaHeight;
        // Compared with EXPECT_EQ, so textPointHeight must return this exact float, not a near
        // value.
        float points;
    };

    const Case cases[] = {
        { "FX1 > FX2", 24, 16.0f }, // a button 26 high: trunc (0.67 * 24)
        { "FX2 > FX1", 24, 16.0f },
        { "FX1", 24, 16.0f },
        { "Mod Depth", 24, 15.0f },
        { "FX Type", 24, 15.0f },
        { "Mode 2", 24, 15.0f },
        { "Pre", 24, 14.0f },
        { "fx1", 24, 14.0f },
        { "LP", 0, 0.0f },
    };

    for (const auto& c : cases)
        EXPECT_EQ (QvCLAF_FlatButton::textPointHeight (c.text, c.areaHeight), c.points) << c.text;
}

TEST (QvButtonLooks, FlatButton2FaceInset)
{
    // The pairs are (button height, inset). The rows fit 0.09 of the height with a floor of 1: 20
    // gives 1.8 and 40 gives 3.6, while 10 (0.9) and 5 (0.45) both rise to 1.
    const std::pair<float, float> cases[] = { { 10.0f, 1.0f }, { 20.0f, 1.8f }, { 5.0f, 1.0f }, { 40.0f, 3.6f } };

    for (const auto& [height, inset] : cases)
        EXPECT_FLOAT_EQ (QvCLAF_FlatButton2::faceInset (height), inset) << height;
}

TEST (QvButtonLooks, PowerButtonBar)
{
    QvCLAF_PowerButton look;

    // One look paints both toggle states, so nothing kept inside the look may carry over from the
    // first paint to the second.
    for (const auto on : { false, true })
    {
        LookButton power (look, "", 40, 40, on);
        const auto image = power.paint();
        // The bar and ring must be painted in the state's colour, exactly, wherever they fully
        // cover a pixel.
        const auto colour = on ? onColour : offColour;

        // The bar runs from x = 17 to 23 and from y = 0 to 22, its corners rounded by 3.
        for (int y = 3; y < 19; ++y)
        {
            // Rows 3 to 18 stay clear of the corner rounding of 3. Columns 17 and 22 must be fully
            // covered and columns 16 and 23 fully clear, which pins both edges of the bar.
            EXPECT_EQ (image.getPixelAt (17, y), colour) << y;
            EXPECT_EQ (image.getPixelAt (22, y), colour) << y;
            EXPECT_EQ (image.getPixelAt (16, y).getAlpha(), 0) << y;
            EXPECT_EQ (image.getPixelAt (23, y).getAlpha(), 0) << y;
        }

        // Columns 20 and 21 cross the bar's rounded ends. Rows 0 and 21 are only partly covered
        // (nonzero alpha), rows 1 and 20 are solid, and row 22 lies below the bar.
        for (int x = 20; x <= 21; ++x)
        {
            EXPECT_GT (image.getPixelAt (x, 0).getAlpha(), 0);
            EXPECT_EQ (image.getPixelAt (x, 1), colour);
            EXPECT_EQ (image.getPixelAt (x, 20), colour);
            EXPECT_GT (image.getPixelAt (x, 21).getAlpha(), 0);
            EXPECT_EQ (image.getPixelAt (x, 22).getAlpha(), 0);
        }

        // The ring, open at the top.
        EXPECT_EQ (image.getPixelAt (20, 35), colour);
        // (3, 20) lies on the ring's left side. (14, 4) and (26, 4), near the top on either side
        // of the bar, must stay transparent.
        EXPECT_EQ (image.getPixelAt (3, 20), colour);
        EXPECT_EQ (image.getPixelAt (14, 4).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (26, 4).getAlpha(), 0);
    }
}

// A flat button one pixel wide or one pixel high paints nothing, even with text. A 2-wide button
// does paint, so the cutoff lies between 1 and 2 pixels.
TEST (QvButtonLooks, OnePixelFlatButtonDrawsNothing)
{
    QvCLAF_FlatButton look;

    for (const auto& [w, h] : { std::pair { 1, 20 }, std::pair { 20, 1 }, std::pair { 1, 1 } })
    {
        LookButton flat (look, "Pre", w, h);
        EXPECT_TRUE (isBlank (flat.paint())) << w << "x" << h;
    }

    // Empty text still gives a painted button, so what is drawn here does not depend on there
    // being a label.
    LookButton normal (look, "", 2, 20);
    EXPECT_FALSE (isBlank (normal.paint()));
}

// An enabled switch fills its left shape when off and its right shape when on. A disabled switch
// fills neither, whatever its toggle state.
TEST (QvButtonLooks, FxButtonFillsTheSideOfItsState)
{
    QvCLAF_FxButton look;

    struct Case
    {
        bool enabled, on;
        bool leftFilled, rightFilled;
    };

    const Case cases[] = {
        { true, false, true, false },
        { true, true, false, true },
        { false, false, false, false }, // a disabled switch fills neither shape
        { false, true, false, false },
    };

    for (const auto& c : cases)
    {
        LookButton fx (look, "lphp", 80, 24, c.on);
        // Enablement is set after the rig is built and before painting, so paint() must read the
        // button's current state.
        fx.button.setEnabled (c.enabled);
        const auto image = fx.paint();

        // Inside the left and right shapes, away from the labels.
        const auto left = image.getPixelAt (4, 4), right = image.getPixelAt (76, 4);
        // A filled shape must hold exactly the on colour at the probe, not a blend.
        EXPECT_EQ (left == onColour, c.leftFilled) << c.enabled << c.on;
        EXPECT_EQ (right == onColour, c.rightFilled) << c.enabled << c.on;

        // An unfilled shape must be fully transparent at the same probe, so its interior gets no
        // off-colour fill either.
        EXPECT_EQ (left.getAlpha() == 0, ! c.leftFilled);
        EXPECT_EQ (right.getAlpha() == 0, ! c.rightFilled);

        // The outline of an unfilled shape is drawn in the off colour.
        EXPECT_GT (image.getPixelAt (c.leftFilled ? 79 : 1, 12).getBlue(), 0);
    }
}

// labelsFor turns a kind into its (left, right) labels. Unknown kinds, including "Sync" with a
// capital S and "---" itself, give "---" on both sides. "width" and "sprd" give "---" only on the
// left.
TEST (QvButtonLooks, FxButtonLabels)
{
    const std::tuple<const char*, const char*, const char*> cases[] = {
        { "offon", "OFF", "ON" }, { "lphp", "LP", "HP" },   { "sync", "Free", "Sync" }, { "width", "---", "Width" },
        { "sprd", "---", "Sprd" }, { "prepost", "Pre", "Post" }, { "+-", "+", "-" },     { "---", "---", "---" },
        { "Sync", "---", "---" },
    };

    for (const auto& [kind, left, right] : cases)
    {
        const auto labels = QvCLAF_FxButton::labelsFor (kind);
        EXPECT_EQ (labels.first, left) << kind;
        EXPECT_EQ (labels.second, right) << kind;
    }
}

TEST (QvButtonLooks, MenuButtonArrowsPointTheirWay)
{
    QvCLAF_MenuButton look;
    // "<" and ">" are painted as arrows rather than text. Both buttons are 24×24, so their images
    // can be compared as mirror images.
    LookButton left (look, "<", 24, 24), right (look, ">", 24, 24);
    const auto leftImage = left.paint(), rightImage = right.paint();

    // "<" fills the triangle (7.2, 12), (16.8, 6), (16.8, 18); ">" its mirror image.
    EXPECT_GT (leftImage.getPixelAt (15, 7).getRed(), 200);
    // Worked example at y = 7: the "<" triangle spans x from 7.2 + (12 − 7) / 6 × 9.6 = 15.2 up to
    // 16.8. Pixel 15 is therefore inside it and pixel 8 shows the background. Mirrored, ">" spans
    // 7.2 to 8.8, so the roles of the two pixels swap.
    EXPECT_EQ (leftImage.getPixelAt (8, 7), offColour);
    EXPECT_GT (rightImage.getPixelAt (8, 7).getRed(), 200);
    EXPECT_EQ (rightImage.getPixelAt (15, 7), offColour);
}

TEST (QvButtonLooks, UndoAndRedoIconsAreMirrorImages)
{
    // The undo icon is a path in its own coordinates, bounded by (0, 0) and (8, 6).
    const auto undo = QvCLAF_MenuButton::createUndoIcon();
    const auto bounds = undo.getBounds();
    EXPECT_FLOAT_EQ (bounds.getX(), 0.0f);
    EXPECT_NEAR (bounds.getY(), 0.0f, 0.01f); // the arc's top lies between two of its segment ends
    EXPECT_NEAR (bounds.getRight(), 8.0f, 1.0e-5f);
    EXPECT_NEAR (bounds.getBottom(), 6.0f, 1.0e-5f);

    // Inside the band between the half circles and inside the arrowhead; outside under the arch.
    EXPECT_TRUE (undo.contains (4.5f, 0.5f));
    // (6, 0.8) lies in the arrowhead; (5.5, 3) and (6, 5) lie under the arch and must stay
    // outside.
    EXPECT_TRUE (undo.contains (6.0f, 0.8f));
    EXPECT_TRUE (undo.contains (2.0f, 5.0f));
    EXPECT_FALSE (undo.contains (5.5f, 3.0f));
    EXPECT_FALSE (undo.contains (6.0f, 5.0f));

    const auto redo = QvCLAF_MenuButton::createRedoIcon();
    // The redo icon is the undo icon reflected by x → 8 − x. Its probes are the undo probes
    // mirrored, and (2, 5), which undo contains, must not be inside it.
    EXPECT_TRUE (redo.contains (8.0f - 4.5f, 0.5f));
    EXPECT_TRUE (redo.contains (8.0f - 2.0f, 5.0f));
    EXPECT_FALSE (redo.contains (2.0f, 5.0f));

    QvCLAF_MenuButton look;
    LookButton undoButton (look, "Undo", 40, 24), redoButton (look, "Redo", 40, 24);
    const auto undoImage = undoButton.paint(), redoImage = redoButton.paint();
    // Counts pixels that differ from the background. Without this count, two blank images would
    // pass the mirror check trivially.
    int iconPixels = 0;

    // The margin of 2 pixels is skipped, so edge pixels do not have to mirror.
    for (int y = 2; y < 22; ++y)
        for (int x = 2; x < 38; ++x)
        {
            // On a 40-wide button, 39 − x mirrors column x about the centre, for example column 2
            // with column 37. A tolerance of 3 per channel allows antialiasing to differ slightly
            // between the two sides.
            EXPECT_TRUE (qvtest::isNear (undoImage.getPixelAt (x, y), redoImage.getPixelAt (39 - x, y), 3)) << x << "," << y;

            if (undoImage.getPixelAt (x, y) != offColour)
                ++iconPixels;
        }

    EXPECT_GT (iconPixels, 50);
}
} // namespace
