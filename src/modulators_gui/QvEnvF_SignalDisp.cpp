/*
 * Scrolling plot of the follower level. Each change of the bound Value schedules an async update,
 * which appends one point to linePath, rebuilds fillPath closed below it, and repaints either
 * everything (on a new sweep) or just the strip that changed. resized recomputes the plot area and
 * the gradients and makes the next update start a new sweep; pointIndex counts the points within
 * the current sweep.
 */
#include "QvEnvF_SignalDisp.h"

#include <cmath>

QvEnvF_SignalDisp::QvEnvF_SignalDisp()
{
    setOpaque (true);
    setBufferedToImage (true);
}

QvEnvF_SignalDisp::~QvEnvF_SignalDisp()
{
    levelValue.removeListener (this);
}

void QvEnvF_SignalDisp::setTraceColours (juce::Colour base)
{
    baseColour = base;
    traceColour = base.brighter (0.3f);
    // resized rebuilds the gradients from the new colours, and it also forces a new sweep.
    resized();
}

void QvEnvF_SignalDisp::bindLevelValue (juce::Value value)
{
    levelValue.referTo (value);
    levelValue.addListener (this);
}

void QvEnvF_SignalDisp::resized()
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    // The line is 2.1% of the height thick, at least 1 pixel.
    lineThickness = juce::jmax (1.0f, 0.021f * h);
    plotArea = { 0.02f * w, 0.05f * h, juce::jmax (0.0f, 0.96f * w), juce::jmax (0.0f, 0.9f * h) };

    // Only on the first layout is linePath given a start, before any update has added points.
    if (firstLayout)
    {
        linePath.startNewSubPath (0.0f, plotArea.getHeight());
        firstLayout = false;
    }

    // The fill fades from alpha 0x73 at the plot's top to transparent at 1.3 x the plot height.
    fillGradient = juce::ColourGradient (baseColour.withAlpha ((juce::uint8) 0x73), 0.5f * w, plotArea.getY(),
                                         baseColour.withAlpha ((juce::uint8) 0), 0.5f * w, 1.3f * plotArea.getHeight(), false);

    const auto middle = plotArea.getCentreY();
    const auto edge = traceColour.withAlpha ((juce::uint8) 0xb3);
    lineGradient = juce::ColourGradient (edge, 0.0f, middle, edge, w, middle, false);
    lineGradient.addColour (0.5, traceColour.brighter (0.5f));

    // The next update starts a new sweep.
    pointIndex = pointsPerSweep;
}

void QvEnvF_SignalDisp::valueChanged (juce::Value&)
{
    // Pages the panel has disabled ignore level changes.
    if (! isEnabled())
        return;

    // Cancelling first merges level changes that arrive before the message loop runs into one
    // update.
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void QvEnvF_SignalDisp::handleAsyncUpdate()
{
    const auto px = plotArea.getX(), py = plotArea.getY(), pw = plotArea.getWidth(), ph = plotArea.getHeight();
    // The previous end point is kept so the strip between it and the new point can be repainted.
    const auto previousX = linePath.isEmpty() ? 0.0f : linePath.getCurrentPosition().x;
    auto newSweep = false;

    // pointIndex runs from 0 to 129, so a sweep holds 130 points: the increment from 129 gives
    // 130, which starts a new sweep at 0. Point 129 sits at 129/128 of the width, just past the
    // plot's right edge.
    if (++pointIndex > pointsPerSweep)
    {
        newSweep = true;
        pointIndex = 0;
        linePath.clear();
        // A new sweep starts off the left edge at the baseline, rises to the last height, then
        // runs to the plot's left edge, so the fill begins at the bottom and the line enters at
        // the previous level.
        linePath.startNewSubPath (-0.1f * pw, py + ph);
        linePath.lineTo (-0.1f * pw, lastLevel * ph + py);
        linePath.lineTo (px, lastLevel * ph + py);
    }

    auto level = (float) (double) levelValue.getValue();

    // A non-finite level is drawn as 0, at the bottom of the plot.
    if (! std::isfinite (level))
        level = 0.0f;

    // Level 1 is drawn at the top: for example, 0.75 gives y 0.25, a quarter of the way down the
    // plot.
    const auto y = 1.0f - level;
    lastLevel = juce::jmax (0.0001f, y);
    linePath.lineTo ((float) pointIndex / 128.0f * pw + px, y * ph + py);

    fillPath = linePath;
    // The fill's end drops below the plot; filling the path closes it back to the sweep's start at
    // the baseline.
    fillPath.lineTo (linePath.getBounds().getRight(), ph + 2.0f * py);

    if (newSweep)
    {
        repaint();
        return;
    }

    // Within a sweep only the trace's end moves on: the columns from the last point to the new one
    // are painted again, widened by what a mitred joint of the line can reach beyond them, and the
    // band under the plot, where the fill's closing edge runs from its start to the new end.
    const auto reach = 4.0f * lineThickness + 2.0f;
    // The reach widens the dirty strip by what a mitred joint can stick out beyond the points.
    const auto left = juce::jmin (previousX, linePath.getCurrentPosition().x) - reach;
    const auto right = juce::jmax (previousX, linePath.getCurrentPosition().x) + reach;
    repaint (juce::Rectangle<float> (left, 0.0f, right - left, (float) getHeight()).getSmallestIntegerContainer());

    // This band runs from 2 pixels above the plot's bottom to the bottom of the component, where
    // the fill's closing edge changes.
    const auto bandTop = (int) std::floor (py + ph) - 2;
    repaint (0, bandTop, getWidth(), getHeight() - bandTop);
}

void QvEnvF_SignalDisp::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
    g.setColour (juce::Colour (0x50ffffff));
    g.drawRect (getLocalBounds().toFloat(), 1.0f);
    g.setGradientFill (fillGradient);
    g.fillPath (fillPath);
    g.setGradientFill (lineGradient);
    // The mitred joints are why handleAsyncUpdate widens its dirty strip by several line
    // thicknesses.
    g.strokePath (linePath, juce::PathStrokeType (lineThickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
