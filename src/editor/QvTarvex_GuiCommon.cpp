#include "QvTarvex_GuiCommon.h"

double QvTarvex_GuiCommon::SnapSlider_Center::snapValue (double attemptedValue, juce::Slider::DragMode dragMode)
{
    // A wheel step is smaller than the band: snapping it would hold the knob at the centre.
    if (dragMode == notDragging)
        return attemptedValue;

    // The band ends are single-precision constants compared in double, as stored presets were made.
    constexpr float bandLow = 0.47f;
    constexpr float bandHigh = 0.53f;
    return (attemptedValue > bandLow && attemptedValue < bandHigh) ? 0.5 : attemptedValue;
}

QvTarvex_GuiCommon::QvTarvex_GuiCommon() = default;

QvTarvex_GuiCommon::~QvTarvex_GuiCommon()
{
    stopTimer();
    cancelPendingUpdate();
}

void QvTarvex_GuiCommon::setBaseColour (const juce::Colour& colour)
{
    baseColour = colour;
    applyColours();
}

void QvTarvex_GuiCommon::addKnob (juce::Slider& knob, juce::LookAndFeel* look, juce::String name, juce::String tooltip)
{
    addAndMakeVisible (knob, -1);
    // Without a text box first: each change of look or style would otherwise build one again.
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    knob.setName (name);
    knob.setTooltip (tooltip);
    knob.setLookAndFeel (look);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    // 252 degrees of travel with the gap centred at the bottom; a drag or wheel turn past an end stays there.
    knob.setRotaryParameters (juce::MathConstants<float>::pi * 1.3f, juce::MathConstants<float>::pi * 2.7f, true);
    knob.setRange (0.0, 1.0, 0.0);
    knob.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff000000));
    knob.setColour (juce::Slider::textBoxOutlineColourId, colour0);
    knob.setColour (juce::Slider::thumbColourId, baseColour.darker (0.1f));
    knob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffcccccc));
}
