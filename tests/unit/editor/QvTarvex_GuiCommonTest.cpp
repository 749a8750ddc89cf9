#include "editor/QvTarvex_GuiCommon.h"
#include "editor/QvTarvex_CLAF_NormalKnob.h"
#include <gtest/gtest.h>

namespace
{
struct CountingPanel : QvTarvex_GuiCommon
{
    void applyColours() override { ++applied; }
    int applied = 0;
};

TEST (QvTarvex_CommonColor, StartsWithTheDefaultPalette)
{
    const QvTarvex_CommonColor palette;
    EXPECT_EQ (palette.colour0.getARGB(), 0xff000000u);
    EXPECT_EQ (palette.colour1.getARGB(), 0xff616161u);
    EXPECT_EQ (palette.colour2.getARGB(), 0xff2f3337u);
    EXPECT_EQ (palette.colour3.getARGB(), 0xff0b0d0eu);
    EXPECT_EQ (palette.baseColour.getARGB(), 0xff59bed2u);
    EXPECT_EQ (palette.colour5.getARGB(), 0xff121212u);
    EXPECT_EQ (palette.colour6.getARGB(), 0xff606060u);
    EXPECT_EQ (palette.colour7.getARGB(), 0x50eb6ea0u);
}

TEST (QvTarvex_CommonColor, ShadesDerivedFromTheBaseColour)
{
    struct Case
    {
        const char* shade;
        juce::Colour colour;
        juce::uint32 expected;
    };

    const juce::Colour base (0xff59bed2);
    const Case cases[] = {
        { "darker 0.1", base.darker (0.1f), 0xff50acbe },
        { "brighter 0.1", base.brighter (0.1f), 0xff68c3d6 },
        { "brighter 0.2", base.brighter (0.2f), 0xff74c8d9 },
        { "darker 0.1 keeps alpha", juce::Colour (0x8059bed2).darker (0.1f), 0x8050acbe },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.colour.getARGB(), c.expected) << c.shade;
}

TEST (QvTarvex_GuiCommon, SetBaseColourStoresItAndAlwaysReappliesColours)
{
    CountingPanel panel;
    const juce::Colour translucent (0x7f123456);

    panel.setBaseColour (translucent);
    EXPECT_EQ (panel.baseColour.getARGB(), 0x7f123456u);
    EXPECT_EQ (panel.applied, 1);

    panel.setBaseColour (translucent);
    EXPECT_EQ (panel.applied, 2);

    // The other entries never change.
    EXPECT_EQ (panel.colour2.getARGB(), 0xff2f3337u);
}

TEST (QvTarvex_GuiCommon, PanelWithoutOwnColoursKeepsItsShadesButStoresTheBase)
{
    QvTarvex_GuiCommon panel;
    juce::Slider knob;
    QvTarvex_CLAF_NormalKnob look;
    panel.addKnob (knob, &look, "Level", "Level  :  adjusts the level");

    panel.setBaseColour (juce::Colour (0xff102030));
    EXPECT_EQ (panel.baseColour.getARGB(), 0xff102030u);
    EXPECT_EQ (knob.findColour (juce::Slider::thumbColourId).getARGB(), 0xff50acbeu);
    knob.setLookAndFeel (nullptr);
}

TEST (QvTarvex_GuiCommon, StartsEmptyAndIdle)
{
    QvTarvex_GuiCommon panel;
    EXPECT_TRUE (panel.getName().isEmpty());
    EXPECT_TRUE (panel.localArea.isEmpty());
    EXPECT_EQ (panel.localArea, juce::Rectangle<int>());
    EXPECT_EQ (panel.localAreaF, juce::Rectangle<float>());
    EXPECT_FALSE (panel.isTimerRunning());
    EXPECT_FALSE (panel.isUpdatePending());
}

TEST (QvTarvex_GuiCommon, AddKnobSetsUpARotaryKnob)
{
    CountingPanel panel;
    panel.setBaseColour (juce::Colour (0x8059bed2));

    juce::Slider knob;
    knob.setValue (0.0);
    QvTarvex_CLAF_NormalKnob look;
    panel.addKnob (knob, &look, "Cutoff", "Cutoff  :  sets the cutoff frequency");

    EXPECT_EQ (knob.getParentComponent(), &panel);
    EXPECT_TRUE (knob.isVisible());
    EXPECT_EQ (panel.getIndexOfChildComponent (&knob), panel.getNumChildComponents() - 1);
    EXPECT_EQ (knob.getName(), "Cutoff");
    EXPECT_EQ (knob.getTooltip(), "Cutoff  :  sets the cutoff frequency");
    EXPECT_EQ (&knob.getLookAndFeel(), &look);
    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_FALSE (knob.isTextBoxEditable());
    EXPECT_EQ (knob.getTextBoxWidth(), 20);
    EXPECT_EQ (knob.getTextBoxHeight(), 20);

    const auto rotary = knob.getRotaryParameters();
    EXPECT_FLOAT_EQ (rotary.startAngleRadians, 4.0840702f);
    EXPECT_FLOAT_EQ (rotary.endAngleRadians, 8.4823008f);
    EXPECT_TRUE (rotary.stopAtEnd);

    EXPECT_EQ (knob.getMinimum(), 0.0);
    EXPECT_EQ (knob.getMaximum(), 1.0);
    EXPECT_EQ (knob.getInterval(), 0.0);

    EXPECT_EQ (knob.findColour (juce::Slider::rotarySliderOutlineColourId).getARGB(), 0xff000000u);
    EXPECT_EQ (knob.findColour (juce::Slider::textBoxOutlineColourId).getARGB(), 0xff000000u);
    // The thumb is the base colour darkened by 0.1, keeping the base colour's alpha.
    EXPECT_EQ (knob.findColour (juce::Slider::thumbColourId).getARGB(), 0x8050acbeu);
    EXPECT_EQ (knob.findColour (juce::Slider::textBoxTextColourId).getARGB(), 0xffccccccu);
    knob.setLookAndFeel (nullptr);
}

// A drag snaps; a wheel step (reported as no drag) is taken as it comes.
TEST (SnapSlider_Center, DragsSnapStrictlyInsideTheSinglePrecisionBand)
{
    struct Case
    {
        double attempted;
        double expected;
    };

    const Case cases[] = {
        { 0.47, 0.5 },             // above the float bound 0.46999999880791
        { 0.46999999, 0.46999999 },
        { 0.4699999988079071, 0.4699999988079071 }, // the bound itself
        { 0.53, 0.53 },            // above the float bound 0.52999997138977
        { 0.5299, 0.5 },
        { 0.5, 0.5 },
        { 1.0, 1.0 },
        { 0.0, 0.0 },
    };

    QvTarvex_GuiCommon::SnapSlider_Center slider;

    for (const auto& c : cases)
    {
        EXPECT_EQ (slider.snapValue (c.attempted, juce::Slider::absoluteDrag), c.expected) << c.attempted;
        EXPECT_EQ (slider.snapValue (c.attempted, juce::Slider::velocityDrag), c.expected) << c.attempted;
        EXPECT_EQ (slider.snapValue (c.attempted, juce::Slider::notDragging), c.attempted) << c.attempted;
    }
}
} // namespace
