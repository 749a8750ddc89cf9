/*
 * Forms the upper envelope panel: a gridded frame around the points editor, two help lines under
 * it, and a position bar above it. setEngineUnit hands the unit to the editor and listens to the
 * editor's display value. Each change of that value moves the bar to the new phase with a short
 * animation, but only while the panel is enabled. layoutChildren computes the field, help, grid
 * and bar geometry that resized and paint use.
 */
#include "QvMPE_EnvPanel.h"
#include "editor/QvLayoutMath.h"

namespace
{
using QvLayoutMath::trunc;
}

QvMPE_EnvPanel::QvMPE_EnvPanel()
{
    addAndMakeVisible (pointsField);
    addAndMakeVisible (posBar);   // above the editor
    pointsField.setBaseColour (baseColour);
    repaint();
    setOpaque (true);
}

QvMPE_EnvPanel::~QvMPE_EnvPanel()
{
    displayValue.removeListener (this);
    // Running animations are dropped where they stand, not finished.
    animator.cancelAllAnimations (false);
}

void QvMPE_EnvPanel::setEngineUnit (QvMod_MPEnv* unit)
{
    pointsField.setEngineUnit (unit);
    displayValue.referTo (pointsField.getDisplayValue());
    displayValue.addListener (this);
}

const juce::ValueTree& QvMPE_EnvPanel::getState()
{
    return pointsField.getState();
}

void QvMPE_EnvPanel::refreshColours()
{
    pointsField.setBaseColour (baseColour);
    repaint();
}

void QvMPE_EnvPanel::layoutChildren()
{
    storeLayoutBounds();
    const auto W = getWidth(), H = getHeight();
    const auto h = (float) H;

    // The field: the panel less 0.051 H all round, then less a little more at the top and room for
    // the help lines at the bottom.
    auto r = layoutBoundsF;
    const auto p = 0.051f * h;
    // For H = 200, p = 10.2 is taken from every side, then 5 more from the top and 16 from the
    // bottom, each limited to the height left.
    r = { r.getX() + p, r.getY() + p, juce::jmax (0.0f, r.getWidth() - 2.0f * p), juce::jmax (0.0f, r.getHeight() - 2.0f * p) };
    r.removeFromTop (juce::jmin (juce::jmax (0.025f * h, 1.0f), r.getHeight()));
    r.removeFromBottom (juce::jmin (0.08f * h, r.getHeight()));

    fieldBounds = { juce::roundToInt (r.getX()), juce::roundToInt (r.getY()), juce::roundToInt (r.getWidth()),
                    juce::roundToInt (r.getHeight()) };

    const auto helpY = juce::jmin (fieldBounds.getBottom() + 1, H - 1);
    const auto helpH = juce::jmax (0, H - 1 - (fieldBounds.getBottom() + 1));
    // The first help line gets 34% of the field's width; the second runs from there to 93% of the
    // panel width and can shrink to zero.
    helpBounds[0] = { fieldBounds.getX(), helpY, trunc (0.34f * (float) fieldBounds.getWidth()), helpH };
    const auto right = trunc (0.93f * (float) W);
    const auto x2 = juce::jmin (helpBounds[0].getRight() + 1, right);
    helpBounds[1] = { x2, helpY, juce::jmax (0, right - x2), helpH };

    // Limited to 0.2..3, so a 150-high field gives 0.3.
    gridThickness = juce::jlimit (0.2f, 3.0f, 0.002f * r.getHeight());
    gridPath.clear();
    gridPath.addRectangle (r);

    for (int k = 1; k <= 15; ++k)
    {
        const auto x = r.getX() + (float) k * r.getWidth() / 16.0f;
        // There are 15 lines for 16 columns, with the ninth drawn twice as thick.
        gridPath.addLineSegment ({ x, r.getY(), x, r.getBottom() }, k == 9 ? 2.0f * gridThickness : gridThickness);
    }

    for (int j = 1; j <= 3; ++j)
    {
        const auto y = r.getY() + (float) j * r.getHeight() / 4.0f;
        gridPath.addLineSegment ({ r.getX(), y, r.getRight(), y }, 0.1f * gridThickness);
    }

    const auto b = juce::jmax (1, trunc (0.022f * h));
    // The bar is a sixty-fourth of the field's width and fills the gap above the field less b at
    // each end. Its x is set by valueChanged.
    posBarBounds = { 0, juce::jmin (b, fieldBounds.getY() - b), trunc ((float) fieldBounds.getWidth() / 64.0f),
                     juce::jmax (0, fieldBounds.getY() - 2 * b) };
}

void QvMPE_EnvPanel::resized()
{
    layoutChildren();
    pointsField.setBounds (fieldBounds);
    posBar.setBounds (posBarBounds);
}

void QvMPE_EnvPanel::paint (juce::Graphics& g)
{
    g.fillAll (colour0);

    g.setColour (juce::Colour (0x21ffffff));
    g.strokePath (gridPath, juce::PathStrokeType (gridThickness, juce::PathStrokeType::beveled, juce::PathStrokeType::butt));

    g.setColour (juce::Colour (0x47ffffff));
    g.drawRect (fieldBounds, 1);

    g.setColour (baseColour.brighter (3.0f).withAlpha ((juce::uint8) 0xb3));
    g.setFont (g.getCurrentFont().withHeight (0.55f * (float) helpBounds[0].getHeight()));

    for (int i = 0; i < 2; ++i)
        g.drawFittedText (helpLines[i], helpBounds[i], juce::Justification::centred, 1, 0.3f);
}

void QvMPE_EnvPanel::valueChanged (juce::Value& value)
{
    // A page that is not shown is disabled by its unit panel: its bar stays where it was.
    if (! isEnabled())
        return;

    const auto phase = (float) (double) value.getValue();
    // x is the phase's share of the field width: phase 0.25 on a 400-wide field gives 100.
    posBarBounds.setX (trunc ((float) fieldBounds.getWidth() * phase));

    // Any running move is first jumped to its end, so animations never overlap.
    animator.cancelAllAnimations (true);

    if (posBar.isShowing())
    {
        animator.fadeOut (&posBar, 5);
        posBar.setVisible (false);
    }

    // Forward it glides; when the loop wraps it jumps back.
    animator.animateComponent (&posBar, posBarBounds, 0.99f, phase > lastPhase ? 40 : 0, true, 0.0, 0.0);
    lastPhase = phase;
}
