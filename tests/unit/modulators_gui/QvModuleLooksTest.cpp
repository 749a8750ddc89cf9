#include "modulators_gui/QvModule_CLAF_BiKnob.h"
#include "modulators_gui/QvModule_CLAF_FlatButton.h"
#include "modulators_gui/QvModule_CLAF_FlatMenu.h"
#include "modulators_gui/QvModule_CLAF_FlatPushButton.h"
#include "modulators_gui/QvModule_CLAF_Knob1.h"
#include "modulators_gui/QvModule_CLAF_LfoButton.h"
#include "modulators_gui/QvModule_CLAF_LockButton.h"
#include "modulators_gui/QvModule_CLAF_MPE_PresetButton.h"
#include "modulators_gui/QvModule_CLAF_MPE_SyncButton.h"
#include "modulators_gui/QvModule_CLAF_NumbBoxSlider.h"
#include "modulators_gui/QvModule_CLAF_PushButton.h"
#include "modulators_gui/QvModule_CLAF_SeqDirButton.h"
#include "modulators_gui/QvModule_CLAF_StepOnOffButton.h"
#include "modulators_gui/QvModule_CLAF_StepRateModeButton.h"
#include "modulators_gui/QvModule_CLAF_WaveSlider.h"
#include "support/LookRig.h"

#include <gtest/gtest.h>

namespace
{
using qvtest::LookButton;
const auto offColour = LookButton::offColour, onColour = LookButton::onColour, textOff = LookButton::textOff,
           textOn = LookButton::textOn;

int countNear (const juce::Image& image, juce::Colour colour, juce::Rectangle<int> area = {}, int tolerance = 2)
{
    if (area.isEmpty())
        area = image.getBounds();

    int n = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (qvtest::isNear (image.getPixelAt (x, y), colour, tolerance))
                ++n;

    return n;
}

// The first row, from the top, that holds a pixel near the colour; -1 when none does.
int firstRowWith (const juce::Image& image, juce::Colour colour)
{
    for (int y = 0; y < image.getHeight(); ++y)
        if (countNear (image, colour, { 0, y, image.getWidth(), 1 }, 40) > 0)
            return y;

    return -1;
}

TEST (QvModule_CLAF_NumbBoxSlider, ValueTexts)
{
    struct Case
    {
        const char* name;
        double value;
        const char* text;
    };

    const Case cases[] = {
        { "Start ", 0.0, "Start  1" },
        { "Start ", 15.0, "Start  16" },
        { "Size ", 7.0, "Size  8" },
        { "Swing", 0.07, "Swg : 007%" },
        { "Swing", 0.5, "Swg : 050%" },
        { "Swing", 1.0, "Swg : 100%" },
        { "stepratemode2", 0.0, "x0.1" },
        { "stepratemode2", 0.25, "x0.55" },
        { "stepratemode2", 0.5, "x1" },
        { "stepratemode2", 0.75, "x10.5" },
        { "stepratemode2", 1.0, "x20" },
        { "loopSpdHz", 0.0, "0.01Hz" },
        { "loopSpdHz", 0.5, "0.316Hz" },
        { "loopSpdHz", 1.0, "10Hz" },
        { "Other", 0.5, "Other" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (QvModule_CLAF_NumbBoxSlider::valueText (c.name, c.value), c.text) << c.name << " at " << c.value;
}

TEST (QvModuleLooks, StepRateModeButtonFillsTheSegmentOfItsState)
{
    qvtest::ScopedMainLook main;
    QvModule_CLAF_StepRateModeButton look;
    LookButton b (look, "x", 60, 20);
    const juce::Rectangle<int> leftInside (6, 6, 4, 8), rightInside (50, 6, 4, 8);

    auto off = b.paintState (false, false);
    EXPECT_GT (countNear (off, onColour, leftInside), 20);
    EXPECT_EQ (countNear (off, onColour, rightInside), 0);
    EXPECT_GT (countNear (off, offColour, { 30, 0, 30, 20 }), 10);   // the right one outlined in the off colour

    b.button.setToggleState (true, juce::dontSendNotification);
    auto on = b.paintState (false, false);
    EXPECT_EQ (countNear (on, onColour, leftInside), 0);
    EXPECT_GT (countNear (on, onColour, rightInside), 20);
}

TEST (QvModuleLooks, LfoButtonDrawsTheNamedIconOrTheWordLock)
{
    qvtest::ScopedMainLook main;
    QvModule_CLAF_LfoButton look;

    // Every LFO waveform has an icon, stroked in the off-text colour on the filled cell.
    for (auto* name : { "Sin", "Tri", "Up", "Down", "UpC1", "DownC1", "RectDown", "Rnd" })
    {
        LookButton b (look, name, 40, 30);
        EXPECT_GT (countNear (b.paintState (false, false), textOff, {}, 12), 10) << name;
    }

    LookButton lock (look, "Lock", 40, 30);
    LookButton sin (look, "Sin", 40, 30);
    EXPECT_NE (countNear (lock.paintState (false, false), textOff, {}, 12), countNear (sin.paintState (false, false), textOff, {}, 12));

    // A name without an icon draws only the cell.
    LookButton unknown (look, "Nonesuch", 40, 30);
    EXPECT_EQ (countNear (unknown.paintState (false, false), textOff, {}, 12), 0);

    // One look serves buttons of two sizes in turn.
    LookButton small (look, "Up", 20, 14), big (look, "Up", 80, 60);
    const auto a = countNear (small.paintState (false, false), textOff, {}, 12);
    const auto c = countNear (big.paintState (false, false), textOff, {}, 12);
    EXPECT_GT (c, 2 * a);
    EXPECT_EQ (countNear (small.paintState (false, false), textOff, {}, 12), a);
}

TEST (QvModuleLooks, PushButtonChevronsAreInsetByTheirLooksShare)
{
    qvtest::ScopedMainLook main;
    QvModule_CLAF_PushButton push;
    QvModule_CLAF_MPE_PresetButton preset;

    // A text area 40 high: the push look keeps 10 rows free above the chevron, the preset look 6.
    LookButton a (push, ">", 60, 42), b (preset, ">", 60, 42), c (push, "<", 60, 42);
    EXPECT_NEAR (firstRowWith (a.paintState (false, false), textOff), 11, 1);
    EXPECT_NEAR (firstRowWith (b.paintState (false, false), textOff), 7, 1);

    // The two chevrons are mirror images.
    const auto right = a.paintState (false, false), left = c.paintState (false, false);
    int mismatches = 0;

    for (int y = 0; y < 42; ++y)
        for (int x = 2; x < 58; ++x)
            if (qvtest::isNear (right.getPixelAt (x, y), textOff, 40) != qvtest::isNear (left.getPixelAt (59 - x, y), textOff, 40))
                ++mismatches;

    EXPECT_LT (mismatches, 30);

    // Pressed, the outline is filled and the text turns to the on colour.
    const auto pressed = a.paintState (false, true);
    EXPECT_TRUE (qvtest::isNear (pressed.getPixelAt (5, 21), onColour));
    EXPECT_GT (countNear (pressed, textOn, {}, 40), 50);
}

TEST (QvModuleLooks, FlatPushButtonOutlineStrengthensUnderTheMouseAndFillsWhenPressed)
{
    qvtest::ScopedMainLook main;
    QvModule_CLAF_FlatPushButton look;
    LookButton b (look, "R", 30, 20);

    const auto idle = b.paintState (false, false);
    EXPECT_EQ (idle.getPixelAt (0, 10).getAlpha(), (juce::uint8) juce::roundToInt (0.35f * 255.0f));
    EXPECT_EQ (idle.getPixelAt (5, 10).getAlpha(), 0);

    EXPECT_EQ (b.paintState (true, false).getPixelAt (0, 10).getAlpha(), 255);
    EXPECT_TRUE (qvtest::isNear (b.paintState (false, true).getPixelAt (5, 10), onColour));
}

TEST (QvModuleLooks, ConnectedButtonsHaveSquareCornersOnTheirJoinedSides)
{
    qvtest::ScopedMainLook main;
    QvModule_CLAF_SeqDirButton look;
    LookButton alone (look, "", 40, 20), middle (look, "", 40, 20);
    middle.button.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);

    EXPECT_LT (alone.paintState (false, false).getPixelAt (1, 1).getAlpha(), 128);
    EXPECT_EQ (middle.paintState (false, false).getPixelAt (1, 1).getARGB(), offColour.getARGB());
    EXPECT_EQ (middle.paintState (false, false).getPixelAt (38, 18).getARGB(), offColour.getARGB());

    // Disabled, the fill keeps half the background's alpha.
    middle.button.setEnabled (false);
    EXPECT_NEAR (middle.paintState (false, false).getPixelAt (20, 10).getAlpha(), 128, 1);
}

TEST (QvModuleLooks, OutlineOnlyAndTextOnlyToggles)
{
    qvtest::ScopedMainLook main;
    QvModule_CLAF_MPE_SyncButton syncLook;
    QvModule_CLAF_LockButton lockLook;
    QvModule_CLAF_StepOnOffButton cellLook;
    QvModule_CLAF_FlatButton flatLook;

    LookButton sync (syncLook, "", 40, 20);
    EXPECT_TRUE (qvtest::isNear (sync.paintState (false, false).getPixelAt (20, 0), offColour, 40));
    EXPECT_EQ (sync.paintState (false, false).getPixelAt (20, 10).getAlpha(), 0);
    sync.button.setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (qvtest::isNear (sync.paintState (false, false).getPixelAt (20, 0), onColour, 40));

    LookButton lock (lockLook, "", 40, 20);
    EXPECT_EQ (countNear (lock.paintState (false, false), juce::Colours::transparentBlack), 40 * 20);

    LookButton cell (cellLook, "1", 20, 20);
    EXPECT_EQ (cell.paintState (false, false).getPixelAt (10, 10).getARGB(), offColour.getARGB());
    EXPECT_LT (cell.paintState (false, false).getPixelAt (0, 0).getAlpha(), 64);   // rounded corner
    cell.button.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (cell.paintState (false, false).getPixelAt (10, 10).getARGB(), onColour.getARGB());

    // The flat toggle sits on black; only under the mouse is it outlined in the on colour.
    LookButton flat (flatLook, "", 40, 20);
    EXPECT_EQ (flat.paintState (false, false).getPixelAt (0, 0).getARGB(), 0xff000000u);
    EXPECT_EQ (flat.paintState (false, false).getPixelAt (20, 0).getRed(), 0);
    EXPECT_GT (flat.paintState (true, false).getPixelAt (20, 0).getRed(), 100);
}

TEST (QvModule_CLAF_FlatMenu, ItemSizesFontsAndDisabledArrows)
{
    qvtest::ScopedMainLook main;
    QvModule_CLAF_FlatMenu look;

    EXPECT_FLOAT_EQ (QvModule_CLAF_FlatMenu::popupItemFont (20).getHeight(), 15.0f);
    EXPECT_FLOAT_EQ (QvModule_CLAF_FlatMenu::popupItemFont (40).getHeight(), 30.0f);

    int w = 0, h = 0;
    look.getIdealPopupMenuItemSize ("", true, 20, w, h);
    EXPECT_EQ (w, 50);
    EXPECT_EQ (h, 2);
    look.getIdealPopupMenuItemSize ("", true, 0, w, h);
    EXPECT_EQ (h, 10);
    look.getIdealPopupMenuItemSize ("Save", false, 20, w, h);
    EXPECT_EQ (h, 20);
    look.getIdealPopupMenuItemSize ("Save", false, 0, w, h);
    EXPECT_EQ (h, juce::roundToInt (17.0f * 1.3f));

    juce::ComboBox box;
    box.setLookAndFeel (&look);
    box.setSize (80, 24);
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff000000));
    box.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff0000ff));
    box.setColour (juce::ComboBox::textColourId, juce::Colour (0xffffffff));
    box.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xffff0000));

    auto arrowAlpha = [&]
    {
        juce::Image image (juce::Image::ARGB, 80, 24, true);
        juce::Graphics g (image);
        look.drawComboBox (g, 80, 24, false, 60, 0, 20, 24, box);
        int brightest = 0;

        for (int y = 1; y < 23; ++y)
            for (int x = 61; x < 79; ++x)
                brightest = juce::jmax (brightest, (int) image.getPixelAt (x, y).getGreen());

        return brightest;
    };

    // The arrows are in the text colour at 0.6, or 0.3 while disabled, drawn either way.
    EXPECT_NEAR (arrowAlpha(), 153, 3);
    box.setEnabled (false);
    EXPECT_NEAR (arrowAlpha(), 77, 3);
    EXPECT_FLOAT_EQ (look.getComboBoxFont (box).getHeightInPoints(), (float) juce::roundToInt (0.63f * 24.0f));
    box.setLookAndFeel (nullptr);
}

using qvtest::LookKnob;

TEST (QvModuleLooks, Knob1ValueArcFollowsThePosition)
{
    qvtest::ScopedMainLook main;
    QvModule_CLAF_Knob1 look;
    const juce::Colour red (0xffff0000), blue (0xff0000ff);

    // Points on the track near its two ends (at 240 and 120 degrees from twelve o'clock on the arc of
    // radius 0.9 r = 40 around (50, 74.4)) and at twelve o'clock.
    const juce::Point<int> startEnd (15, 94), finishEnd (84, 94);
    LookKnob zero (look, 100, 120, 0.0, "Rate"), full (look, 100, 120, 1.0, "Rate"), half (look, 100, 120, 0.5, "Rate");

    EXPECT_TRUE (qvtest::isNear (zero.paint().getPixelAt (finishEnd.x, finishEnd.y), blue, 60));
    EXPECT_TRUE (qvtest::isNear (full.paint().getPixelAt (finishEnd.x, finishEnd.y), red, 60));
    EXPECT_TRUE (qvtest::isNear (full.paint().getPixelAt (startEnd.x, startEnd.y), red, 60));
    EXPECT_TRUE (qvtest::isNear (half.paint().getPixelAt (50, 35), red, 60));
    EXPECT_TRUE (qvtest::isNear (half.paint().getPixelAt (finishEnd.x, finishEnd.y), blue, 60));
}

TEST (QvModuleLooks, BiKnobArcMarkerAndSideMarks)
{
    qvtest::ScopedMainLook main;
    QvModule_CLAF_BiKnob look;
    const juce::Colour red (0xffff0000);
    const juce::Rectangle<int> upperRight (55, 30, 40, 50);

    LookKnob centre (look, 100, 120, 0.5, "Gain"), nearCentre (look, 100, 120, 0.51, "Gain"), up (look, 100, 120, 0.9, "Gain");
    const auto atCentre = centre.paint();
    const auto offCentre = nearCentre.paint();

    // No value arc within the gap; the marker is full colour only exactly at the centre.
    EXPECT_EQ (countNear (atCentre, red, upperRight, 10), countNear (offCentre, red, upperRight, 10));
    EXPECT_GT (countNear (up.paint(), red, upperRight, 10), 100);
    const juce::Point<int> marker (50, 29);
    EXPECT_TRUE (qvtest::isNear (atCentre.getPixelAt (marker.x, marker.y), red, 10));
    EXPECT_TRUE (qvtest::isNear (offCentre.getPixelAt (marker.x, marker.y), red.darker (0.6f), 10));

    // Side marks in the track colour darkened by 0.4 under the knob, for some names only.
    const auto markColour = red.darker (0.4f);
    const juce::Rectangle<int> strip (5, 102, 90, 17);
    LookKnob pan (look, 100, 120, 0.5, "Pan"), other (look, 100, 120, 0.5, "Depth");
    EXPECT_GT (countNear (atCentre, markColour, strip, 30), 3);
    EXPECT_GT (countNear (pan.paint(), markColour, strip, 30), 3);
    EXPECT_EQ (countNear (other.paint(), markColour, strip, 30), 0);

    // The bipolar knob is on black whatever its background colour.
    EXPECT_EQ (atCentre.getPixelAt (1, 60).getARGB(), 0xff000000u);
}

TEST (QvModuleLooks, WaveSliderDrawsTheStepShapeOrAFlatLine)
{
    qvtest::ScopedMainLook main;
    QvModule_CLAF_WaveSlider look;
    const juce::Colour thumb (0xff59bed2);

    juce::Slider step;
    step.setLookAndFeel (&look);
    step.setSliderStyle (juce::Slider::LinearBarVertical);
    step.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    step.setRange (0.0, 1.0, 0.0);
    step.setColour (juce::Slider::thumbColourId, thumb);
    step.setSize (30, 100);

    auto paint = [&] (const juce::String& key, double value)
    {
        step.setTextValueSuffix (key);
        step.setValue (value, juce::dontSendNotification);
        juce::Image image (juce::Image::ARGB, 30, 100, true);
        juce::Graphics g (image);
        look.drawLinearSlider (g, 0, 0, 30, 100, 0.0f, 0.0f, 0.0f, juce::Slider::LinearBarVertical, step);
        return image;
    };

    // The tinted cell is faint (alpha 0x21) and the line over it about half covers two rows; only
    // the alpha tells them apart reliably.
    auto cellOnly = [] (const juce::Image& image)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() != 0x21)
                    return false;

        return true;
    };

    auto firstLineRow = [] (const juce::Image& image)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            if (image.getPixelAt (15, y).getAlpha() > 0x60)
                return y;

        return -1;
    };

    // Value 0: a flat line two pixels above the bottom over the tinted cell.
    const auto flat = paint ("3", 0.0);
    EXPECT_EQ (flat.getPixelAt (15, 50).getAlpha(), 0x21);
    EXPECT_EQ (firstLineRow (flat), 97);
    EXPECT_GT (flat.getPixelAt (15, 98).getAlpha(), 0x60);
    EXPECT_EQ (flat.getPixelAt (15, 99).getAlpha(), 0x21);
    EXPECT_GT (flat.getPixelAt (15, 98).getBlue(), thumb.darker (0.1f).getBlue());

    // No key, or a key without a shape: only the cell.
    EXPECT_TRUE (cellOnly (paint ("", 0.8)));
    EXPECT_TRUE (cellOnly (paint ("99", 1.0)));

    // A shape rises with the value.
    EXPECT_LT (firstLineRow (paint ("0", 1.0)), firstLineRow (paint ("0", 0.3)));
    step.setLookAndFeel (nullptr);
}
} // namespace
