#include "modulators_gui/qvModulator_GuiCommon.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
struct CountingPanel : qvModulator_GuiCommon
{
    void refreshColours() override { ++refreshed; }
    int refreshed = 0;
};

TEST (qvModulator_GuiCommon, APanelThatOverridesNothingAnswersHarmlessly)
{
    qvModulator_GuiCommon panel;

    EXPECT_FALSE (panel.getState().isValid());
    EXPECT_TRUE (panel.getPresetFolder().isEmpty());

    // None of these may change anything a caller can see.
    panel.setState (juce::ValueTree ("parent"));
    panel.setPresetFolder ("/tmp/somewhere");
    panel.runEnvelopeCommand (0);
    panel.runEnvelopeCommand (1);
    panel.setEngineUnit (nullptr);
    juce::Value display (0.25), output (0.75);
    panel.bindDisplayValue (display);
    panel.bindOutputValue (output);
    panel.refreshColours();
    panel.layoutChildren();

    EXPECT_FALSE (panel.getState().isValid());
    EXPECT_TRUE (panel.getPresetFolder().isEmpty());
    EXPECT_EQ (display.getValue(), juce::var (0.25));
    EXPECT_EQ (panel.getNumChildComponents(), 0);
    EXPECT_FALSE (panel.isTimerRunning());
    EXPECT_FALSE (panel.isUpdatePending());
    EXPECT_EQ (panel.layoutBounds, juce::Rectangle<int>());
    EXPECT_EQ (panel.layoutBoundsF, juce::Rectangle<float>());
    EXPECT_FLOAT_EQ (panel.presetMenuWidthRatio, 0.13f);
    EXPECT_FLOAT_EQ (panel.presetMenuItemHeightRatio, 0.05f);

    // The palette of every panel.
    EXPECT_EQ (panel.colour0.getARGB(), 0xff000000u);
    EXPECT_EQ (panel.colour1.getARGB(), 0xff616161u);
    EXPECT_EQ (panel.colour2.getARGB(), 0xff2f3337u);
    EXPECT_EQ (panel.colour3.getARGB(), 0xff0b0d0eu);
    EXPECT_EQ (panel.baseColour.getARGB(), 0xff59bed2u);
    EXPECT_EQ (panel.colour5.getARGB(), 0xff121212u);
    EXPECT_EQ (panel.colour6.getARGB(), 0xff606060u);
    EXPECT_EQ (panel.colour7.getARGB(), 0x50eb6ea0u);
}

TEST (qvModulator_GuiCommon, SetBaseColourStoresItAndRefreshesEvenWhenUnchanged)
{
    CountingPanel panel;
    const juce::Colour translucent (0x7f123456);

    panel.setBaseColour (translucent);
    EXPECT_EQ (panel.baseColour.getARGB(), 0x7f123456u);
    EXPECT_EQ (panel.refreshed, 1);

    panel.setBaseColour (translucent);
    EXPECT_EQ (panel.refreshed, 2);
    EXPECT_EQ (panel.colour2.getARGB(), 0xff2f3337u);
}

TEST (qvModulator_GuiCommon, CenterSnapSliderSnapsStrictlyInsideTheSinglePrecisionBand)
{
    struct Case
    {
        double attempted;
        double expected;
    };

    const Case cases[] = {
        { 0.48, 0.5 },             // above 0.48f widened to double
        { 0.4799999, 0.4799999 },
        { (double) 0.48f, (double) 0.48f },
        { 0.5, 0.5 },
        { 0.51, 0.5 },
        { 0.5199999, 0.5 },
        { (double) 0.52f, (double) 0.52f },
        { 0.52, 0.52 },
        { 0.0, 0.0 },
        { 1.0, 1.0 },
    };

    qvModulator_GuiCommon::CenterSnapSlider slider;

    for (const auto& c : cases)
    {
        EXPECT_EQ (slider.snapValue (c.attempted, juce::Slider::absoluteDrag), c.expected) << c.attempted;
        EXPECT_EQ (slider.snapValue (c.attempted, juce::Slider::notDragging), c.attempted) << c.attempted;
    }
}

TEST (qvModulator_GuiCommon, DestroyingAPanelWithAPendingUpdateAndARunningTimerIsQuiet)
{
    struct Busy : qvModulator_GuiCommon
    {
        void handleAsyncUpdate() override { ADD_FAILURE() << "update after destruction"; }
        void timerCallback() override { ADD_FAILURE() << "timer after destruction"; }
    };

    {
        Busy panel;
        panel.triggerAsyncUpdate();
        panel.startTimer (1);
    }

    qvtest::pumpMessages (30);
}
} // namespace
