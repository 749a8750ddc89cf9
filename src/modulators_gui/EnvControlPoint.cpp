/*
 * One draggable point of the envelope editor. A left press and drag move it through a
 * ComponentDragger limited by the constrainer; other presses, releases and double-clicks go to the
 * parent field. resized caches the inner bounds, the cross path and the on-screen limits that
 * paint and dragging then use. The factors are set either directly or from the point's position
 * after a move.
 */
#include "EnvControlPoint.h"

EnvControlPoint::EnvControlPoint (bool isBreakPoint, float x, float y, juce::Colour colour)
    : breakflag (isBreakPoint), xfactor (x), yfactor (y), pointColour (colour)
{
}

void EnvControlPoint::mouseEnter (const juce::MouseEvent&)
{
    repaint();
}

void EnvControlPoint::mouseExit (const juce::MouseEvent&)
{
    // While a drag is running, isMouseOverOrDragging stays true, so the hover look is kept and no
    // repaint is needed.
    if (! isMouseOverOrDragging())
        repaint();
}

void EnvControlPoint::mouseDown (const juce::MouseEvent& e)
{
    // Right presses are field actions: no drag starts here, and mouseDrag likewise ignores
    // right-button drags.
    if (e.mods.isRightButtonDown())
    {
        if (auto* field = getParentComponent())
            field->mouseDown (e.getEventRelativeTo (field));

        return;
    }

    // The dragger records where inside the point the press landed, so later drags keep that
    // offset.
    dragger.startDraggingComponent (this, e);
}

void EnvControlPoint::mouseDrag (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
        dragger.dragComponent (this, e, &constrainer);
}

void EnvControlPoint::mouseUp (const juce::MouseEvent& e)
{
    // The field receives every release, including the one that ends a drag, and reads the new
    // position from it.
    if (auto* field = getParentComponent())
        field->mouseUp (e.getEventRelativeTo (field));
}

void EnvControlPoint::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (auto* field = getParentComponent())
        field->mouseDoubleClick (e.getEventRelativeTo (field));
}

void EnvControlPoint::setFactors (float x, float y)
{
    xfactor = juce::jlimit (0.0f, 1.0f, x);
    yfactor = juce::jlimit (0.0f, 1.0f, y);
}

void EnvControlPoint::setFactorsFromPosition (int fieldWidth, int fieldHeight)
{
    // A field with no size would divide by zero; the factors are left as they were.
    if (fieldWidth <= 0 || fieldHeight <= 0)
        return;

    // getX and getY are relative to the parent, so this is the point's centre in field
    // coordinates.
    const auto cx = (float) getX() + 0.5f * (float) getWidth();
    const auto cy = (float) getY() + 0.5f * (float) getHeight();
    yfactor = juce::jlimit (0.0f, 1.0f, cy / (float) fieldHeight);
    // Example: a centre at x 200 in a 400-pixel field gives 0.5; a centre at x 1 gives 0.0025,
    // which a curve point raises to 0.005.
    xfactor = juce::jlimit (minimumX (breakflag), 1.0f, cx / (float) fieldWidth);
}

void EnvControlPoint::paint (juce::Graphics& g)
{
    const auto w = innerBounds.getWidth();
    const auto hovered = isMouseOverOrDragging();

    auto drawHoverRing = [&]
    {
        g.setColour (pointColour.brighter (0.7f).withAlpha ((juce::uint8) 0xcc));
        g.drawEllipse (innerBounds, juce::jmax (0.12f * w, 1.0f));
    };

    if (! breakflag)
    {
        g.setColour (pointColour.brighter (4.0f).withAlpha ((juce::uint8) 0xcc));
        g.strokePath (crossPath, juce::PathStrokeType (juce::jmax (0.12f * w, 1.0f)));

        if (hovered)
            drawHoverRing();

        return;
    }

    if (hovered)
    {
        // The inset is capped at half of each side, so a point that is not square is never reduced
        // past its centre.
        const auto inset = 0.25f * w;
        g.setColour (juce::Colour (0xffffffff));
        g.fillEllipse (innerBounds.reduced (juce::jmin (inset, 0.5f * innerBounds.getWidth()),
                                            juce::jmin (inset, 0.5f * innerBounds.getHeight())));
        drawHoverRing();
        return;
    }

    g.setColour (pointColour.brighter (4.0f));
    g.fillEllipse (innerBounds);
    g.setColour (juce::Colour (0xff000000));
    g.drawEllipse (innerBounds, juce::jmax (0.15f * w, 1.0f));
}

void EnvControlPoint::resized()
{
    // A 1-pixel margin keeps the strokes inside the component.
    innerBounds = getLocalBounds().toFloat().reduced (1.0f);

    // A point smaller than 2 pixels gets zero bounds at the origin, so the cross and ellipses
    // collapse to nothing.
    if (innerBounds.isEmpty())
        innerBounds = {};

    crossPath.clear();
    crossPath.startNewSubPath (innerBounds.getX(), innerBounds.getCentreY());
    crossPath.lineTo (innerBounds.getRight(), innerBounds.getCentreY());
    crossPath.startNewSubPath (innerBounds.getCentreX(), innerBounds.getY());
    crossPath.lineTo (innerBounds.getCentreX(), innerBounds.getBottom());

    // Sixty percent of the point must stay inside each edge of the field: a 10-pixel point keeps 6
    // pixels inside.
    const auto keepV = juce::roundToInt (0.6f * (float) getHeight());
    const auto keepH = juce::roundToInt (0.6f * (float) getWidth());
    constrainer.setMinimumOnscreenAmounts (keepV, keepH, keepV, keepH);
}
