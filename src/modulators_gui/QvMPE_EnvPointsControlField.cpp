/*
 * Edits one loop of an envelope as point components laid over the field, draws a path through them
 * and turns that path into a level table for the engine. Each point keeps its place as factors of
 * the field size: placePoints turns factors into bounds, and mouseUp turns a dropped point's
 * bounds back into factors. Every paint sorts the points left to right, rebuilds curvePath and
 * samplePath, then schedules one async update that samples samplePath into envTable and passes it
 * to engineUnit. Tree, text and XML loading all end in loadPointsXml, which filters and clamps,
 * rebuilds the list under pointsLock and refreshes pointsTree.
 */
#include "QvMPE_EnvPointsControlField.h"
#include "QvModulePresetHandler.h"
#include "engine/QvMod_MPEnv.h"
#include "processor/TextNumbers.h"

#include <cmath>

namespace
{
int centreX (const juce::Component& c) noexcept
{
    // Integer division drops the half: a component at x 20 with width 9 gives 24.
    return c.getX() + c.getWidth() / 2;
}

// Orders points by their whole-pixel centre, keeping the order of points on the same column.
struct ByCentreX
{
    // The difference of the two centres gives the sign the sort needs, e.g. centres 30 and 45 give
    // -15, so a comes first.
    static int compareElements (const EnvControlPoint* a, const EnvControlPoint* b) noexcept
    {
        return centreX (*a) - centreX (*b);
    }
};

// Factors read from a tree are kept within this band: far enough outside the field to shape the
// curve as written, near enough that no position overflows.
constexpr float lowestFactor = -1.0f;
constexpr float highestFactor = 2.0f;
} // namespace

QvMPE_EnvPointsControlField::QvMPE_EnvPointsControlField()
{
    // The table holds tableSize zeros from the start, so it has its full size before the first
    // sample; sampleCurve only overwrites entries by index.
    envTable.insertMultiple (0, 0.0f, tableSize);
    random.setSeedRandomly();
    // The field starts with a single break point at the left edge and the bottom (y factor 1,
    // level 0), the same shape initialisePoints restores.
    addPoint (true, 0.0f, 1.0f, juce::Colour (0xffffffff));
    buildPointsTree();
}

QvMPE_EnvPointsControlField::~QvMPE_EnvPointsControlField()
{
    // A pending update would otherwise sample and send the table from a field that is being
    // destroyed.
    cancelPendingUpdate();

    // Each point stops reporting moves to this field before the OwnedArray deletes it.
    for (auto* p : points)
        p->removeComponentListener (this);

    points.clear();
}

EnvControlPoint* QvMPE_EnvPointsControlField::addPoint (bool isBreak, float x, float y, juce::Colour colour)
{
    // The OwnedArray owns and later deletes the point. No bounds are set here: replacePoints
    // places the new points through placePoints, and addPointAt sets bounds itself.
    auto* point = points.add (new EnvControlPoint (isBreak, x, y, colour));
    point->setMouseCursor (juce::MouseCursor::NoCursor);
    point->addComponentListener (this);
    addAndMakeVisible (point);
    return point;
}

// Callers hold pointsLock. Clearing the OwnedArray deletes every old point after its listener is
// removed, and then the whole new list is placed from its factors.
void QvMPE_EnvPointsControlField::replacePoints (const std::vector<PointSpec>& specs, juce::Colour colour)
{
    for (auto* p : points)
        p->removeComponentListener (this);

    points.clear();

    for (const auto& s : specs)
        addPoint (s.isBreak, s.x, s.y, colour);

    placePoints();
}

//==============================================================================
void QvMPE_EnvPointsControlField::layoutChildren()
{
    storeLayoutBounds();
    // Stroke is 1.1 % of the height but at least 1 px, and points are 9 % of the height,
    // truncated; a 200 px field gives 2.2 px and 18 px.
    strokeThickness = juce::jmax (0.011f * (float) getHeight(), 1.0f);
    pointSize = (int) (0.09f * (float) getHeight());
}

void QvMPE_EnvPointsControlField::placePoints()
{
    const auto w = (float) getWidth(), h = (float) getHeight();

    for (auto* p : points)
        p->setBounds ((int) (w * p->xfactor) - pointSize / 2, (int) (h * p->yfactor) - pointSize / 2, pointSize, pointSize);

    repaint();
}

void QvMPE_EnvPointsControlField::resized()
{
    // Layout first, so the points are placed with the pointSize for the new height.
    layoutChildren();
    placePoints();
}

void QvMPE_EnvPointsControlField::componentMovedOrResized (juce::Component&, bool wasMoved, bool)
{
    // A moved point changes the curve, and the repaint redraws it and resends the table. A size
    // change alone does not repaint.
    if (wasMoved)
        repaint();
}

void QvMPE_EnvPointsControlField::refreshColours()
{
    // Gives every point baseColour; the curve takes its colours from baseColour when it is painted
    // next.
    for (auto* p : points)
    {
        p->pointColour = baseColour;
        p->repaint();
    }

    repaint();
}

//==============================================================================
void QvMPE_EnvPointsControlField::mouseDown (const juce::MouseEvent& e)
{
    // Only right clicks edit the list here; any other press returns at once.
    if (! e.mods.isRightButtonDown())
        return;

    // Only the first point whose bounds hold the click is acted on. A click that hits no point
    // adds a new one.
    for (auto* p : points)
    {
        if (! p->getBounds().toFloat().contains (e.position))
            continue;

        // The last point is never converted or deleted: the curve needs one.
        if (points.size() > 1)
        {
            // Two right clicks remove a break point: the first turns it into a curve point, the
            // second deletes it.
            if (p->breakflag)
            {
                p->breakflag = false;
                p->repaint();
            }
            else
            {
                p->removeComponentListener (this);
                points.removeObject (p);
            }

            repaint();
        }

        // Returning here means a right click on the only point changes nothing and adds no point.
        return;
    }

    addPointAt (e.position);
}

void QvMPE_EnvPointsControlField::addPointAt (juce::Point<float> position)
{
    const auto w = (float) getWidth(), h = (float) getHeight();

    // A field with no size, or one already holding maxPoints points, ignores the click.
    if (w <= 0.0f || h <= 0.0f || points.size() >= maxPoints)
        return;

    // A click at (100, 50) in a 400 by 200 field gives x 0.25 and y 0.25. x cannot go below the
    // lowest x a break point accepts.
    const auto y = juce::jlimit (0.0f, 1.0f, position.y / h);
    const auto x = juce::jlimit (EnvControlPoint::minimumX (true), 1.0f, position.x / w);
    auto* p = addPoint (true, x, y, baseColour);
    // Only the new point gets bounds, rounded rather than truncated; the other points keep their
    // places.
    p->setBounds (juce::roundToInt (w * x) - pointSize / 2, juce::roundToInt (h * y) - pointSize / 2, pointSize, pointSize);
    repaint();
}

void QvMPE_EnvPointsControlField::mouseUp (const juce::MouseEvent& e)
{
    // Clamping lets a release outside the field still find a point that was dragged against an
    // edge.
    const juce::Point<float> position (juce::jlimit (0.0f, (float) getWidth(), e.position.x),
                                       juce::jlimit (0.0f, (float) getHeight(), e.position.y));

    for (auto* p : points)
    {
        if (p->getBounds().toFloat().contains (position))
        {
            p->setFactorsFromPosition (getWidth(), getHeight());
            return;
        }
    }
}

//==============================================================================
void QvMPE_EnvPointsControlField::paint (juce::Graphics& g)
{
    // With no points nothing is drawn and no table is scheduled.
    if (points.isEmpty())
        return;

    if (points.size() > 1)
    {
        ByCentreX order;
        // The sort reorders the owned array itself, so after a paint getPoint indices and the
        // tree's children follow left-to-right order.
        points.sort (order, true);
    }

    pointCentres.clear();

    for (auto* p : points)
        pointCentres.push_back ({ (float) p->getY() + 0.5f * (float) p->getHeight(),
                                  (float) p->getX() + 0.5f * (float) p->getWidth(), p->breakflag });

    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto* first = points.getFirst();
    // The curve starts and ends at the same level. When the first point's left edge is at x 2 or
    // more, that level is the bottom edge; otherwise it is the first point's centre y.
    const auto startY = first->getX() >= 2 ? h : (float) (first->getY() + first->getHeight() / 2);

    curvePath.clear();
    // Starting 10 px left of the field keeps the stroke's start off screen, and the fill closes
    // below the field.
    curvePath.startNewSubPath (-10.0f, h);
    curvePath.lineTo (first->getX() < 2 ? (float) first->getX() : 0.0f, startY);

    const auto count = (int) pointCentres.size();

    // A break point gets a straight line to its centre. A curve point is a quadratic control point
    // whose end is the next break point's centre, the midpoint to the next curve point (x 100 and
    // 200 give 150), or (w, startY) when it is last.
    for (int i = 0; i < count; ++i)
    {
        const auto& c = pointCentres[(size_t) i];

        if (c.isBreak)
        {
            curvePath.lineTo (c.x, c.y);
            continue;
        }

        juce::Point<float> end (w, startY);

        if (i + 1 < count)
        {
            const auto& next = pointCentres[(size_t) i + 1];
            end = next.isBreak ? juce::Point<float> (next.x, next.y)
                               : juce::Point<float> ((c.x + next.x) * 0.5f, (c.y + next.y) * 0.5f);
        }

        curvePath.quadraticTo (c.x, c.y, end.x, end.y);
    }

    // A last point more than 2 px from the right edge gets a line back to the start level, so the
    // loop ends where it began.
    if ((float) centreX (*points.getLast()) < w - 2.0f)
        curvePath.lineTo (w, startY);

    curvePath.lineTo (w + 20.0f, h);

    g.setColour (baseColour.brighter (0.5f).withAlpha ((juce::uint8) 0xcc));
    g.strokePath (curvePath, juce::PathStrokeType (strokeThickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    g.setColour (baseColour.brighter (0.1f).withAlpha ((juce::uint8) 0x21));
    g.fillPath (curvePath);

    // samplePath is closed from the off-screen right end back to the start along the bottom edge;
    // sampleCurve reads this copy, not the stroked path.
    samplePath = curvePath;
    samplePath.closeSubPath();

    // One table per turn of the message loop, however many paints a drag causes.
    cancelPendingUpdate();
    // Cancelling first folds many paints during a drag into one table.
    triggerAsyncUpdate();
}

void QvMPE_EnvPointsControlField::handleAsyncUpdate()
{
    // Samples first so the unit receives the table from the latest curve.
    sampleCurve();

    if (engineUnit != nullptr)
        engineUnit->setTable (envTable);
}

void QvMPE_EnvPointsControlField::sampleCurve()
{
    const auto w = (float) getWidth(), h = (float) getHeight();

    // With no height the previous table is kept.
    if (h <= 0.0f)
        return;

    std::vector<juce::Line<float>> segments;

    // Flattening with a tolerance of 1 px turns the quadratics into straight segments.
    for (juce::PathFlatteningIterator it (samplePath, juce::AffineTransform(), 1.0f); it.next();)
        segments.emplace_back (it.x1, it.y1, it.x2, it.y2);

    // The columns run from 2 to 1025 steps of w / 1029, so all 1024 columns lie inside the field;
    // a 1029 px field samples at x 2 to 1025.
    const auto step = w / (float) (tableSize + 5);

    for (int i = 0; i < tableSize; ++i)
    {
        const auto x = (float) (i + 2) * step;
        auto y = 0.0f;

        // The first segment in path order that meets the column from the top to the bottom edge.
        for (const auto& s : segments)
        {
            const auto x1 = s.getStartX(), x2 = s.getEndX();

            if (x < juce::jmin (x1, x2) || x > juce::jmax (x1, x2))
                continue;

            // A vertical segment meets the column at its start y.
            const auto meet = x1 == x2 ? s.getStartY() : s.getStartY() + (x - x1) / (x2 - x1) * (s.getEndY() - s.getStartY());

            // A column that no segment meets inside the field keeps y 0, which reads as level 1.
            if (meet >= 0.0f && meet <= h)
            {
                y = meet;
                break;
            }
        }

        // Level counts up from the bottom: y 50 in a 200 px field gives 0.75.
        auto v = juce::jlimit (0.0f, 1.0f, 1.0f - y / h);

        // A non-finite y would pass through the clamp, so it is stored as 0.
        if (! std::isfinite (v))
            v = 0.0f;

        envTable.set (i, v);
    }
}

//==============================================================================
void QvMPE_EnvPointsControlField::setEngineUnit (QvMod_MPEnv* unit)
{
    // A null unit is ignored, so the field keeps sending to the unit it already has.
    if (unit != nullptr)
        engineUnit = unit;
}

juce::Value QvMPE_EnvPointsControlField::getDisplayValue()
{
    // The fallback Value refers to the member's shared value, so it stays readable after this call
    // returns.
    return engineUnit != nullptr ? engineUnit->getUnitDisplayValue() : juce::Value (fallbackDisplayValue);
}

void QvMPE_EnvPointsControlField::linkPresetName (const juce::Value& value)
{
    // Names set by randomize and clear go through this reference to whatever the page links here.
    presetNameValue.referTo (value);
}

const juce::ValueTree& QvMPE_EnvPointsControlField::getState()
{
    // Rebuilt on every call, so the tree reflects the current points in their current list order.
    buildPointsTree();
    return pointsTree;
}

void QvMPE_EnvPointsControlField::buildPointsTree()
{
    // A new tree is built and then assigned, so a tree handed out earlier keeps the old points.
    juce::ValueTree tree ("parent");

    for (int i = 0; i < points.size(); ++i)
    {
        const auto* p = points.getUnchecked (i);
        // Child names count from 1 in list order.
        juce::ValueTree child ("poinst" + juce::String (i + 1));
        child.setProperty ("xfactor", (double) p->xfactor, nullptr);
        child.setProperty ("yfactor", (double) p->yfactor, nullptr);
        child.setProperty ("breakflag", p->breakflag, nullptr);
        tree.appendChild (child, nullptr);
    }

    pointsTree = tree;
}

void QvMPE_EnvPointsControlField::loadPointsXml (const juce::XmlElement* xml)
{
    if (xml == nullptr || xml->getNumChildElements() == 0)
        return;

    // Children by position, whatever their names; a missing value reads as 0.
    std::vector<PointSpec> specs;

    for (auto* child : xml->getChildIterator())
    {
        // Only finite points count towards maxPoints; a skipped child does not use up a place.
        if ((int) specs.size() >= maxPoints)
            break;

        const auto x = (float) TextNumbers::toDouble (child->getStringAttribute ("xfactor"));
        const auto y = (float) TextNumbers::toDouble (child->getStringAttribute ("yfactor"));

        if (! std::isfinite (x) || ! std::isfinite (y))
            continue;

        // A nonzero breakflag makes a break point. Factors are clamped into the band, e.g. x 3.5
        // becomes 2 and -4 becomes -1.
        specs.push_back ({ TextNumbers::toInt (child->getStringAttribute ("breakflag")) != 0,
                           juce::jlimit (lowestFactor, highestFactor, x),
                           juce::jlimit (lowestFactor, highestFactor, y) });
    }

    // When no child survives, the current points stay as they are.
    if (specs.empty())
        return;

    // The lock covers both the new list and the tree built from it.
    const juce::ScopedLock sl (pointsLock);
    replacePoints (specs, baseColour);
    buildPointsTree();
}

void QvMPE_EnvPointsControlField::setPointsTree (const juce::ValueTree& tree)
{
    // The deep copy is what gets converted, so later changes to the caller's tree do not reach it.
    auto copy = tree.createCopy();

    // An unusable tree reloads the field's own points, which rebuilds them through the same
    // clamping.
    if (! copy.isValid() || copy.getNumChildren() == 0)
    {
        buildPointsTree();
        copy = pointsTree;
    }

    if (auto xml = copy.createXml())
        loadPointsXml (xml.get());
}

void QvMPE_EnvPointsControlField::loadPointsText (const juce::String& text)
{
    // Text that yields no root element leaves the points unchanged.
    if (auto xml = QvModulePresetHandler::readPresetText (text))
        loadPointsXml (xml.get());
}

void QvMPE_EnvPointsControlField::randomizePoints()
{
    const juce::ScopedLock sl (pointsLock);
    random.setSeedRandomly();

    // Break points number 2 to 11. Curve points are 1 when c is 0, otherwise c capped at the break
    // count: 5 breaks and c 9 give 5 curves and 10 points in all.
    const auto breaks = juce::jmax (2, random.nextInt (12));
    const auto c = random.nextInt (12);
    const auto curves = c == 0 ? 1 : juce::jmin (breaks, c);

    std::vector<PointSpec> specs;

    for (int i = 0; i < breaks + curves; ++i)
    {
        const auto x = random.nextFloat();
        const auto y = random.nextFloat();
        // The first breaks entries are break points, and all positions lie in 0..1.
        specs.push_back ({ i < breaks, x, y });
    }

    // New points stay white until the next colour refresh.
    replacePoints (specs, juce::Colour (0xffffffff));

    static const char* const characters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    juce::String name;

    // Eight characters drawn from the 62-character set with the system generator, not with the
    // field's own.
    for (int i = 0; i < 8; ++i)
        name << juce::String::charToString ((juce::juce_wchar) (juce::uint8) characters[juce::Random::getSystemRandom().nextInt (62)]);

    // Goes through the linked value, so whatever shares presetNameValue shows the new name.
    presetNameValue = name + "*";
}

void QvMPE_EnvPointsControlField::initialisePoints()
{
    const juce::ScopedLock sl (pointsLock);
    // Restores the constructor's single break point at the left edge and the bottom.
    replacePoints ({ { true, 0.0f, 1.0f } }, juce::Colour (0xffffffff));
    presetNameValue = "init*";
}

void QvMPE_EnvPointsControlField::shiftPoints (bool left)
{
    const juce::ScopedLock sl (pointsLock);
    const auto d = left ? -0.01f : 0.01f;

    for (auto* p : points)
    {
        auto x = p->xfactor + d;

        // Positions wrap instead of clamping: moving left from 0.005 gives -0.005, which becomes
        // 0.995; moving right from 0.995 gives 0.005.
        if (left && x < 0.0f)
            x += 1.0f;
        else if (! left && x > 1.0f)
            x -= 1.0f;

        // Each shift also pulls y to just inside 0..1, so points loaded from outside the edges
        // return into the field.
        p->setFactors (x, juce::jlimit (0.00001f, 0.9999f, p->yfactor));
    }

    placePoints();
}

std::unique_ptr<juce::XmlElement> QvMPE_EnvPointsControlField::createPointsXml (const juce::String& name)
{
    // Rebuilt first, so the XML matches the current points.
    buildPointsTree();
    auto xml = pointsTree.createXml();
    xml->setAttribute ("presetname", name);
    return xml;
}

juce::String QvMPE_EnvPointsControlField::pointsTreeText (const juce::String& name)
{
    // One line with no XML declaration.
    return createPointsXml (name)->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
}
