#include "editor/QvCLAF_FxMixSlider.h"
#include "editor/QvTarvex_CLAF_BalSlider.h"
#include "editor/QvTarvex_CLAF_NumbBoxSlider.h"
#include "support/LookRig.h"
#include <gtest/gtest.h>

namespace
{
const juce::Colour red (0xffff0000), green (0xff00ff00), blue (0xff0000ff), grey (0xff808080);

TEST (QvTarvex_CLAF_NumbBoxSlider, ValueTexts)
{
    struct Case
    {
        const char* name;
        double value;
        const char* text;
    };

    const Case cases[] = {
        { "Start ", 0.0, "Start  1" },
        { "Start ", 0.5, "Start  8" },
        { "Start ", 1.0, "Start  16" },
        { "Start ", 2.0, "Start  31" },
        { "Size ", 0.5, "Size  8" },
        { "Size ", 1.0, "Size  16" },
        { "loopSpdHz", 0.0, "0.01Hz" },
        { "loopSpdHz", 0.5, "2.5Hz" },
        { "loopSpdHz", 1.0, "5Hz" },
        { "LFO Rate", 0.0, "0.01Hz" },
        { "LFO Rate", 0.25, "0.066Hz" },
        { "LFO Rate", 0.5, "0.447Hz" },
        { "LFO Rate", 0.75, "2.99Hz" },
        { "LFO Rate", 1.0, "20Hz" },
        { "Smth", 0.5, "Smth 50%" },
        { "Smth", 0.29, "Smth 29%" },
        { "Percent", 0.5, "50%" },
        { "Percent", 0.29, "29%" },  // the product in single precision: 29, not 28
        { "Percent", 0.999, "99%" }, // never 100 below 1.0
        { "Percent", 1.0, "100%" },
        { "Percent", 0.0, "0%" },
        { "Rnd Range", 0.75, "75%" },
        { "Dual Smth", 0.5, "Smth : 050%" },
        { "Reso", 0.75, "Reso : 075" },
        { "Reso", 0.05, "Reso : 005" },
        { "Reso", 1.0, "Reso : 100" },
        { "Drive", 0.07, "Drive : 007" },
        { "Cutoff Smooth", 1.0, "Cutoff Smooth  :  100%" },
        { "Gain", 0.5, "50" },
        { "Attack", 0.29, "29" },
        { "Release", 0.999, "99" },
        { "Swing", 0.5, "Swg : 050%" },
        { "Offset Range", 0.5, "Offset Range" },
        { "", 0.5, "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (QvTarvex_CLAF_NumbBoxSlider::valueText (c.name, c.value), c.text) << c.name << " at " << c.value;
}

TEST (QvTarvex_CLAF_NumbBoxSlider, TextHeights)
{
    const std::pair<const char*, float> cases[] = {
        { "LFO Rate", 0.6f }, { "Smth", 0.6f }, { "Rnd Range", 0.86f }, { "Percent", 0.65f },
        { "Start ", 0.65f }, { "Reso", 0.65f }, { "Offset Range", 0.65f },
    };

    for (const auto& [name, share] : cases)
        EXPECT_FLOAT_EQ (QvTarvex_CLAF_NumbBoxSlider::textHeightShare (name), share) << name;
}

struct Box
{
    Box (juce::LookAndFeel& look, const juce::String& name, int width = 80, int height = 20)
    {
        slider.setLookAndFeel (&look);
        slider.setName (name);
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
        slider.setRange (0.0, 1.0, 0.0);
        slider.setValue (0.5, juce::dontSendNotification);
        slider.setColour (juce::Slider::textBoxTextColourId, grey);
        slider.setColour (juce::Slider::textBoxOutlineColourId, red);
        slider.setSize (width, height);
    }

    ~Box() { slider.setLookAndFeel (nullptr); }

    juce::Slider slider;
};

TEST (QvTarvex_CLAF_NumbBoxSlider, BackgroundsAndBrackets)
{
    qvtest::ScopedMainLook defaultLook;
    qvtest::DesktopRig rig;
    QvTarvex_CLAF_NumbBoxSlider look;

    struct Case
    {
        const char* name;
        bool hovered;
        juce::Colour background;
    };

    const Case cases[] = {
        { "Smth", false, juce::Colour (0xff000000) },
        { "Smth", true, juce::Colour (0xff000000) },
        { "Reso", false, juce::Colour (0xff2f3337) },
        { "Reso", true, juce::Colour (0xff2f3337) },
        { "Offset Range", false, juce::Colour (0xff2f3337) },
    };

    for (const auto& c : cases)
    {
        Box box (look, c.name);
        rig.add (box.slider, { 0, 0, 80, 20 });
        c.hovered ? rig.hover (box.slider) : rig.leave();
        const auto image = qvtest::paintToImage (box.slider);
        const juce::String name (c.name);

        EXPECT_EQ (image.getPixelAt (40, 1), c.background) << c.name;

        // Brackets: arms trunc (0.3 * 20) = 6 along the edges, 1.8 thick at 40 % alpha at rest, 3.24
        // thick and opaque under the mouse. The "Smth" box has none; hovered it gets a 1-pixel frame.
        const auto edge = image.getPixelAt (0, 2), inner = image.getPixelAt (1, 2), frame = image.getPixelAt (40, 0);

        if (name == "Smth")
        {
            EXPECT_EQ (inner, c.background) << c.name;
            EXPECT_EQ (frame == c.background, ! c.hovered) << c.name;
        }
        else if (c.hovered)
        {
            EXPECT_EQ (edge, red) << c.name;
            EXPECT_NE (inner, c.background) << c.name;
            EXPECT_EQ (frame, c.background) << c.name;
        }
        else
        {
            EXPECT_TRUE (qvtest::isNear (edge, c.background.interpolatedWith (red, 0.4f * 0.9f), 3)) << c.name << " " << edge.toString();
            EXPECT_EQ (inner, c.background) << c.name;
            EXPECT_EQ (frame, c.background) << c.name;
        }

        rig.leave();
        rig.window.removeChildComponent (&box.slider);
    }
}

struct Linear
{
    Linear (juce::LookAndFeel& look, int width, int height, double value)
    {
        slider.setLookAndFeel (&look);
        slider.setSliderStyle (juce::Slider::LinearHorizontal);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
        slider.setRange (0.0, 1.0, 0.0);
        slider.setValue (value, juce::dontSendNotification);
        slider.setColour (juce::Slider::backgroundColourId, blue);
        slider.setColour (juce::Slider::trackColourId, green);
        slider.setColour (juce::Slider::thumbColourId, red);
        slider.setSize (width, height);
    }

    ~Linear() { slider.setLookAndFeel (nullptr); }

    juce::Slider slider;
};

bool partlyCovered (juce::Colour c) { return c.getAlpha() > 0 && c.getAlpha() < 255; }

TEST (QvCLAF_FxMixSlider, LineValueAndThumb)
{
    // 100 x 30: the line is 5.1 thick at y = 20.1 (17.55 .. 22.65). The framework keeps the thumb
    // radius (12) free at both ends, so value 0.25 puts the thumb at x = 12 + 0.25 * 76 = 31.
    QvCLAF_FxMixSlider look;

    for (const auto enabled : { true, false })
    {
        Linear mix (look, 100, 30, 0.25);
        mix.slider.setEnabled (enabled);
        const auto image = qvtest::paintToImage (mix.slider);

        for (int y = 18; y <= 21; ++y)
            EXPECT_EQ (image.getPixelAt (60, y), blue) << y;

        EXPECT_TRUE (partlyCovered (image.getPixelAt (60, 17)));
        EXPECT_TRUE (partlyCovered (image.getPixelAt (60, 22)));
        EXPECT_EQ (image.getPixelAt (60, 16).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (60, 23).getAlpha(), 0);

        // Value line and a thumb dot 10.2 across, only while enabled.
        EXPECT_EQ (image.getPixelAt (20, 19), enabled ? green : blue);
        EXPECT_EQ (image.getPixelAt (31, 19), enabled ? red : blue);
        EXPECT_EQ (image.getPixelAt (31, 16), enabled ? red : juce::Colour (0x00000000)) << "the dot reaches above the line";
    }
}

TEST (QvTarvex_CLAF_BalSlider, LineAndTriangularThumb)
{
    // 200 x 40: line 5 thick at y = 20; value 0.5 puts the thumb at x = 12 + 0.5 * 176 = 100; the
    // triangle's base is at y = 33 from x - 5 to x + 5 and its apex at y = 22.
    QvTarvex_CLAF_BalSlider look;
    Linear balance (look, 200, 40, 0.5);
    const auto image = qvtest::paintToImage (balance.slider);

    for (int y = 18; y <= 21; ++y)
        EXPECT_EQ (image.getPixelAt (140, y), blue) << y;

    EXPECT_TRUE (partlyCovered (image.getPixelAt (140, 17)));
    EXPECT_TRUE (partlyCovered (image.getPixelAt (140, 22)));
    EXPECT_EQ (image.getPixelAt (140, 24).getAlpha(), 0);

    EXPECT_EQ (image.getPixelAt (99, 30), red);
    EXPECT_EQ (image.getPixelAt (100, 30), red);
    EXPECT_EQ (image.getPixelAt (96, 32), red);
    EXPECT_EQ (image.getPixelAt (94, 32).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (105, 32).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (100, 33).getAlpha(), 0);
    EXPECT_TRUE (partlyCovered (image.getPixelAt (100, 22))) << "apex";
}
} // namespace
