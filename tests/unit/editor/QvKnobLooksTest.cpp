/*
 * Tests the knob looks. Each test paints a LookKnob of a given size and value and probes pixels
 * for an exact colour, a near colour or transparency. Cases that need hover or press add the
 * slider to a DesktopRig window and drive the mouse through the rig. They then release, leave and
 * remove the slider before it goes out of scope. The last test checks KnobShadowCache against the
 * framework's DropShadow, pixel by pixel.
 */
#include "editor/QvKnobDrawing.h"
#include "editor/QvTarvex_CLAF_BipolarKnob.h"
#include "editor/QvTarvex_CLAF_FlatKnob.h"
#include "editor/QvTarvex_CLAF_ModKnob.h"
#include "editor/QvTarvex_CLAF_NormalKnob.h"
#include "editor/QvTarvex_CLAF_XFreqKnob.h"
#include "support/LookRig.h"
#include <gtest/gtest.h>

namespace
{
// Reference colours compared with painted pixels. thumb.darker and thumb.brighter give the cap and
// marker colours expected below.
const juce::Colour red (0xffff0000), green (0xff00ff00), blue (0xff0000ff), thumb (0xff50acbe), grey (0xff808080);

using Knob = qvtest::LookKnob;

TEST (QvKnobLooks, NormalKnobGeometry)
{
    // 60 x 100: caption strip 18 high, gap 3, knob area from y = 21 and 79 high, centre (30, 60), radius 37.
    QvTarvex_CLAF_NormalKnob look;
    // A value of 0.5 puts the pointer at the top.
    Knob knob (look, 60, 100, 0.5);
    const auto image = knob.paint();

    EXPECT_EQ (image.getPixelAt (30, 60), thumb.darker (0.13f)) << "cap at the centre";
    // The ring's top edge is at y = 60 − 37 = 23, so row 24 lies on the ring and row 22 lies above
    // it.
    EXPECT_EQ (image.getPixelAt (29, 24), red) << "ring at the top";
    EXPECT_EQ (image.getPixelAt (4, 34), red) << "ring up-left";
    EXPECT_EQ (image.getPixelAt (29, 22).getAlpha(), 0) << "above the ring";
    // (29, 96) is 36 below the centre, inside the ring's radius, yet it must show no red, because
    // the ring leaves a gap at the bottom.
    EXPECT_LT (image.getPixelAt (29, 96).getRed(), 40) << "the ring's gap at the bottom";
}

TEST (QvKnobLooks, BipolarRingIsSplitAtTheTopAndMarked)
{
    QvTarvex_CLAF_BipolarKnob look;
    // A value of 0.0 for a bipolar knob.
    Knob knob (look, 60, 100, 0.0);
    const auto image = knob.paint();

    EXPECT_EQ (image.getPixelAt (30, 60), thumb.darker (0.13f));
    EXPECT_EQ (image.getPixelAt (4, 34), red) << "ring up-left";

    // The 18-degree gap at twelve o'clock holds the centre marker in the thumb colour brightened by 0.1.
    EXPECT_LT (image.getPixelAt (29, 24).getRed(), 200);
    // The marker reaches row 20, above the ring's top edge at 23.
    EXPECT_EQ (image.getPixelAt (29, 20), thumb.brighter (0.1f)) << "centre marker";
}

TEST (QvKnobLooks, NormalKnobCornerBracketsOnlyWhileHoveredAndEnabled)
{
    qvtest::DesktopRig rig;

    // Each look is heap-allocated and owned by the unique_ptr below, so it is destroyed at the end
    // of its iteration, after its knobs.
    for (auto* look : { (juce::LookAndFeel*) new QvTarvex_CLAF_NormalKnob(), (juce::LookAndFeel*) new QvTarvex_CLAF_BipolarKnob() })
    {
        std::unique_ptr<juce::LookAndFeel> owner (look);

        struct Case
        {
            bool enabled, hovered, brackets;
        };

        const Case cases[] = { { true, false, false }, { true, true, true }, { false, true, false } };

        for (const auto& c : cases)
        {
            Knob knob (*look, 60, 100, 0.5);
            knob.slider.setEnabled (c.enabled);
            // The slider must be on the rig's window for hover to reach it.
            rig.add (knob.slider, { 0, 0, 60, 100 });
            c.hovered ? rig.hover (knob.slider) : rig.leave();

            // Confirms the rig really produced the intended mouse state before the image is
            // judged.
            EXPECT_EQ (knob.slider.isMouseOverOrDragging(), c.hovered);

            // The bracket rectangle is (1, 22, 58, 77): its top-left arm runs along y = 22.
            const auto image = knob.paint();
            const auto corner = image.getPixelAt (3, 22);

            if (c.brackets)
                EXPECT_TRUE (qvtest::isNear (corner.withAlpha ((juce::uint8) 255), thumb, 3)) << c.enabled << c.hovered;
            else
                EXPECT_EQ (corner.getAlpha(), 0) << c.enabled << c.hovered;

            // Row 20 is above the bracket's top arm at 22, so it stays clear whether or not the
            // brackets are drawn.
            EXPECT_EQ (image.getPixelAt (3, 20).getAlpha(), 0);
            // Leaving and removing the slider before the knob is destroyed keeps the window from
            // holding a destroyed child.
            rig.leave();
            rig.window.removeChildComponent (&knob.slider);
        }
    }
}

TEST (QvKnobLooks, FlatKnobGeometry)
{
    // 50 x 80: centre (25, 49.6), track radius 26.64 and 5.4 thick (y 20.26 .. 25.66 at the top).
    QvTarvex_CLAF_FlatKnob look;

    struct Case
    {
        double value;
        bool enabled;
        juce::Colour top;
    };

    const Case cases[] = {
        { 0.0, true, blue },  // only the track
        { 1.0, true, red },   // the value arc covers it
        { 1.0, false, blue }, // a disabled knob shows no value arc
    };

    for (const auto& c : cases)
    {
        // A value of 0 shows only the track; 1 lets the value arc cover it at the top.
        Knob knob (look, 50, 80, c.value);
        knob.slider.setEnabled (c.enabled);
        const auto image = knob.paint();

        // Rows 21 to 24 lie wholly inside the track band of 20.26 to 25.66. Rows 19 and 26 lie
        // outside it on either side.
        for (int y = 21; y <= 24; ++y)
            EXPECT_EQ (image.getPixelAt (24, y), c.top) << c.value << " " << c.enabled << " y " << y;

        EXPECT_EQ (image.getPixelAt (24, 19).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (24, 26).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (0, 19).getAlpha(), 0) << "no frame at rest";
    }
}

TEST (QvKnobLooks, FlatKnobHighlightsUnderTheMouse)
{
    qvtest::DesktopRig rig;
    QvTarvex_CLAF_FlatKnob look;

    for (const auto enabled : { true, false })
    {
        // Hover is applied to both an enabled and a disabled knob. Only the enabled one may show
        // the frame or the cap.
        Knob knob (look, 50, 80, 0.5);
        knob.slider.setEnabled (enabled);
        rig.add (knob.slider, { 0, 0, 50, 80 });
        rig.hover (knob.slider);
        const auto image = knob.paint();

        // The frame's left arm at x = 0 from y = 16 (the caption strip is 16 high) and the filled cap.
        const auto arm = image.getPixelAt (0, 19), cap = image.getPixelAt (33, 49);

        if (enabled)
        {
            // The arm pixel may be antialiased, so only its colour is compared.
            EXPECT_TRUE (qvtest::isNear (arm.withAlpha ((juce::uint8) 255), green, 3));
            // The cap keeps its alpha of 0xb3 in the comparison, so it is drawn translucent.
            EXPECT_TRUE (qvtest::isNear (cap, red.withAlpha ((juce::uint8) 0xb3), 2));
        }
        else
        {
            EXPECT_EQ (arm.getAlpha(), 0);
            EXPECT_EQ (cap.getAlpha(), 0);
        }

        rig.leave();
        rig.window.removeChildComponent (&knob.slider);
    }
}

TEST (QvKnobLooks, CrossoverPointer)
{
    // 60 x 60: centre (30, 22.2), radius 22.2; at 0.5 the pointer points up through (30, 10).
    qvtest::DesktopRig rig;
    QvTarvex_CLAF_XFreqKnob look;

    struct Case
    {
        bool enabled;
        // 0 leaves the mouse away, 1 hovers over the knob, and 2 presses it.
        int mouse; // 0 away, 1 over, 2 pressed
        juce::Colour pointer;
    };

    // Away from the mouse, an enabled pointer uses a fixed colour; hovered or pressed, it uses the
    // thumb colour. A disabled pointer is not drawn at all.
    const Case cases[] = {
        { true, 0, juce::Colour (0x7affffff) },
        { true, 1, thumb },
        { true, 2, thumb },
        { false, 0, juce::Colour (0x00000000) },
        { false, 1, juce::Colour (0x00000000) },
    };

    for (const auto& c : cases)
    {
        Knob knob (look, 60, 60, 0.5);
        knob.slider.setEnabled (c.enabled);
        rig.add (knob.slider, { 0, 0, 60, 60 });

        if (c.mouse == 1)
            rig.hover (knob.slider);
        else if (c.mouse == 2)
            rig.press (knob.slider);

        const auto image = knob.paint();
        const auto pixel = image.getPixelAt (30, 10);

        // A transparent expected colour means the pointer must not be drawn at (30, 10).
        if (c.pointer.getAlpha() == 0)
            EXPECT_EQ (pixel.getAlpha(), 0) << c.enabled << c.mouse;
        else
            EXPECT_TRUE (qvtest::isNear (pixel, c.pointer, 2)) << c.enabled << c.mouse << " " << pixel.toString();

        // The track and, at the bottom, the grey foot segment.
        EXPECT_EQ (image.getPixelAt (30, 1), juce::Colour (0xff474747));
        EXPECT_TRUE (qvtest::isNear (image.getPixelAt (30, 42), juce::Colour (0xcca3a3a3), 2));

        // The button is released even in cases that never pressed it, so every case leaves the rig
        // in the same state.
        rig.release (knob.slider);
        rig.leave();
        rig.window.removeChildComponent (&knob.slider);
    }
}

TEST (QvKnobLooks, DepthKnobSegmentGrowsFromTheTop)
{
    // 30 x 20: radius 8 about (15, 10), ring 5.92 .. 8 with gaps at twelve and six o'clock.
    QvTarvex_CLAF_ModKnob look;

    struct Case
    {
        double value;
        bool rightFilled, leftFilled;
    };

    // 0.5 is the centre and fills neither side. 0.75 fills the segment right of the top, and 0.25
    // fills the segment left of it.
    const Case cases[] = { { 0.5, false, false }, { 0.75, true, false }, { 0.25, false, true } };

    for (const auto& c : cases)
    {
        Knob knob (look, 30, 20, c.value);
        const auto image = knob.paint();

        // At 30 degrees either side of twelve o'clock, on the ring.
        const auto right = image.getPixelAt (18, 3), left = image.getPixelAt (11, 3);
        // A filled pixel is red-dominant; the bare ring is blue.
        EXPECT_EQ (right.getRed() > right.getBlue(), c.rightFilled) << c.value << " " << right.toString();
        EXPECT_EQ (left.getRed() > left.getBlue(), c.leftFilled) << c.value << " " << left.toString();

        EXPECT_EQ (image.getPixelAt (21, 10), blue) << "ring at three o'clock";
        // At the top, column 15 is right of centre and column 14 is left of it. The gap there is
        // painted only on the side the value has moved to.
        EXPECT_EQ (image.getPixelAt (15, 2).getAlpha() > 0, c.value > 0.5) << "top gap, right half";
        EXPECT_EQ (image.getPixelAt (14, 2).getAlpha() > 0, c.value < 0.5) << "top gap, left half";
        // The bottom gap stays empty at every value.
        EXPECT_EQ (image.getPixelAt (15, 17).getAlpha(), 0) << "bottom gap";
        EXPECT_EQ (image.getPixelAt (0, 2).getAlpha(), 0) << "no frame at rest";
    }
}

TEST (QvKnobLooks, DepthKnobFrameUnderTheMouse)
{
    qvtest::DesktopRig rig;
    QvTarvex_CLAF_ModKnob look;
    Knob knob (look, 30, 20, 0.5);
    rig.add (knob.slider, { 0, 0, 30, 20 });
    rig.hover (knob.slider);

    // Arms 5 long, 2.1 thick, in the highlight colour brightened by 0.3.
    const auto image = knob.paint();
    // The arm starts at (0, 2), and 5 pixels later row 7 is already clear.
    EXPECT_TRUE (qvtest::isNear (image.getPixelAt (0, 2), green.brighter (0.3f), 2));
    EXPECT_EQ (image.getPixelAt (0, 7).getAlpha(), 0);
    rig.leave();
}
TEST (QvKnobLooks, CachedBodyShadowsMatchTheFrameworksToThePixel)
{
    // Bodies at fractional positions and sizes, each shadow drawn twice from one cache (the second
    // from the mask kept), under clips that hold the whole shadow and clips that cut into it, on a
    // background of every level; the framework's drop shadow is the reference.
    KnobShadowCache cache;
    const juce::Rectangle<float> bodies[] = { { 10.3f, 12.7f, 31.2f, 31.2f }, { 5.0f, 6.0f, 52.8f, 52.8f },
                                              { 20.6f, 3.1f, 17.9f, 21.4f } };
    const juce::Rectangle<int> clips[] = { { 0, 0, 90, 90 }, { 14, 18, 60, 60 }, { 0, 0, 30, 90 }, { 25, 30, 20, 12 } };

    for (const auto format : { juce::Image::ARGB, juce::Image::RGB })
        for (auto body : bodies)
            for (auto clip : clips)
                for (int pass = 0; pass < 2; ++pass)
                {
                    juce::Path path;
                    path.addEllipse (body);
                    // The shadow offset scales with the body and is truncated. For example, a
                    // 31.2-wide body gets (3, 4) from 3.12 and 4.68.
                    const juce::DropShadow shadow (juce::Colour (0x73000000), 4,
                                                   { (int) (0.1f * body.getWidth()), (int) (0.15f * body.getHeight()) });

                    // Both images start from the same background, with the colour and alpha
                    // varying per pixel, so blending is compared over many levels. Only the
                    // drawing call differs.
                    auto paint = [&] (bool cached)
                    {
                        juce::Image image (format, 90, 90, true);

                        for (int y = 0; y < 90; ++y)
                            for (int x = 0; x < 90; ++x)
                                image.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 2), (juce::uint8) (y * 2), 200,
                                                                      (juce::uint8) (x + y + 40)));

                        juce::Graphics g (image);
                        g.reduceClipRegion (clip);

                        if (cached)
                            cache.draw (g, path, shadow);
                        else
                            shadow.drawForPath (g, path);

                        return image;
                    };

                    // The one cache persists across every format, body, clip and pass. A mask
                    // reused for the wrong body or clip would therefore show up as differing
                    // pixels.
                    const auto expected = paint (false), actual = paint (true);
                    int differing = 0;

                    for (int y = 0; y < 90; ++y)
                        for (int x = 0; x < 90; ++x)
                            differing += expected.getPixelAt (x, y) != actual.getPixelAt (x, y) ? 1 : 0;

                    EXPECT_EQ (differing, 0) << "body " << body.toString() << ", clip " << clip.toString()
                                             << ", pass " << pass;
                }
}
} // namespace
