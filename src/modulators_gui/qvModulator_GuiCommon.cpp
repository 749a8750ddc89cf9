#include "qvModulator_GuiCommon.h"

double qvModulator_GuiCommon::CenterSnapSlider::snapValue (double attemptedValue, juce::Slider::DragMode dragMode)
{
    // A wheel step is smaller than the band: snapping it would hold the knob at the centre.
    if (dragMode == notDragging)
        return attemptedValue;

    // The band ends are single-precision constants compared in double, as stored settings were made.
    constexpr float bandLow = 0.48f;
    constexpr float bandHigh = 0.52f;
    return (attemptedValue > bandLow && attemptedValue < bandHigh) ? 0.5 : attemptedValue;
}

qvModulator_GuiCommon::qvModulator_GuiCommon() = default;

qvModulator_GuiCommon::~qvModulator_GuiCommon()
{
    stopTimer();
    cancelPendingUpdate();
}

void qvModulator_GuiCommon::setBaseColour (const juce::Colour& colour)
{
    baseColour = colour;
    refreshColours();
}

void qvModulator_GuiCommon::storeLayoutBounds()
{
    layoutBounds = { 0, 0, getWidth(), getHeight() };
    layoutBoundsF = layoutBounds.toFloat();
}
