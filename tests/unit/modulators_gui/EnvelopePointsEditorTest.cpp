#include "MouseEvents.h"
#include "PageRig.h"
#include "engine/QvMod_MPEnv.h"

namespace
{
using qvtest::PageRig;
using qvtest::pumpMessages;
using qvtest::rightButton;
using qvtest::leftButton;

// A points editor on its own, sized like the editor's envelope page at base size.
struct Field
{
    explicit Field (QvMod_MPEnv* unit = nullptr, int width = 650, int height = 140)
    {
        field.setBounds (0, 0, width, height);
        field.linkPresetName (name);
        field.setEngineUnit (unit);
    }

    juce::Point<float> at (float x, float y) const { return { x * (float) field.getWidth(), y * (float) field.getHeight() }; }

    void rightClick (float x, float y) { qvtest::click (field, at (x, y), rightButton); }

    // Paints the field and lets its sampling run, as showing it on screen does.
    void show()
    {
        qvtest::paintToImage (field);
        pumpMessages (5);
        qvtest::deliverPendingMessages();
    }

    juce::String describe() const
    {
        juce::StringArray parts;

        for (int i = 0; i < field.getNumPoints(); ++i)
        {
            const auto* p = field.getPoint (i);
            parts.add ((p->breakflag ? "B(" : "C(") + juce::String (p->xfactor, 3) + "," + juce::String (p->yfactor, 3) + ")");
        }

        return parts.joinIntoString (" ");
    }

    juce::Value name;
    QvMPE_EnvPointsControlField field;
};

std::array<float, QvMod_MPEnv::tableSize> tableOf (QvMod_MPEnv& unit)
{
    std::array<float, QvMod_MPEnv::tableSize> levels {};
    EXPECT_TRUE (QvMod_MPEnv::decodeTable (unit.getStateString(), levels));
    return levels;
}

TEST (QvMPE_EnvPointsControlField, RightClicksAddConvertAndDeleteButNeverTheLastPoint)
{
    Field f;
    EXPECT_EQ (f.describe(), "B(0.000,1.000)");

    // The only point: a right click on it changes nothing; a left click on empty space adds nothing.
    const auto* only = f.field.getPoint (0);
    qvtest::click (f.field, only->getBounds().getCentre().toFloat(), rightButton);
    EXPECT_EQ (f.describe(), "B(0.000,1.000)");
    f.field.mouseDown (qvtest::mouseEventAt (f.field, f.at (0.5f, 0.5f), leftButton));
    EXPECT_EQ (f.field.getNumPoints(), 1);

    // Empty space: a new break point there.
    f.rightClick (0.5f, 0.25f);
    ASSERT_EQ (f.field.getNumPoints(), 2);
    auto* added = f.field.getPoint (1);
    EXPECT_TRUE (added->breakflag);
    EXPECT_FLOAT_EQ (added->xfactor, 0.5f);
    EXPECT_FLOAT_EQ (added->yfactor, 0.25f);
    EXPECT_EQ (added->getBounds().getCentre(), f.at (0.5f, 0.25f).roundToInt());

    // On it: a curve point, then gone.
    f.rightClick (0.5f, 0.25f);
    EXPECT_FALSE (f.field.getPoint (1)->breakflag);
    f.rightClick (0.5f, 0.25f);
    EXPECT_EQ (f.describe(), "B(0.000,1.000)");

    // The last point, converted first, still stays.
    f.rightClick (0.3f, 0.3f);
    qvtest::click (f.field, f.field.getPoint (0)->getBounds().getCentre().toFloat(), rightButton);
    EXPECT_FALSE (f.field.getPoint (0)->breakflag);
    f.rightClick (0.3f, 0.3f);
    f.rightClick (0.3f, 0.3f);
    ASSERT_EQ (f.field.getNumPoints(), 1);
    qvtest::click (f.field, f.field.getPoint (0)->getBounds().getCentre().toFloat(), rightButton);
    EXPECT_EQ (f.field.getNumPoints(), 1);

    // A right press on a point reaches the field through the point, in the field's coordinates.
    f.rightClick (0.7f, 0.6f);
    auto* p = f.field.getPoint (1);
    p->mouseDown (qvtest::mouseEventAt (*p, p->getLocalBounds().getCentre().toFloat(), rightButton));
    EXPECT_FALSE (p->breakflag);

    // Double clicks change nothing.
    const auto before = f.describe();
    f.field.mouseDoubleClick (qvtest::mouseEventAt (f.field, f.at (0.1f, 0.1f), leftButton));
    p->mouseDoubleClick (qvtest::mouseEventAt (*p, p->getLocalBounds().getCentre().toFloat(), leftButton));
    EXPECT_EQ (f.describe(), before);
}

TEST (QvMPE_EnvPointsControlField, ADraggedPointTakesItsFactorsOnReleaseWithinLimits)
{
    Field f;
    f.rightClick (0.5f, 0.5f);
    f.rightClick (0.8f, 0.5f);
    f.rightClick (0.8f, 0.5f);   // a curve point
    auto* breakPoint = f.field.getPoint (1);
    auto* curvePoint = f.field.getPoint (2);
    ASSERT_FALSE (curvePoint->breakflag);

    // Dragged far past the edges: the drag keeps part of the point inside, and the release limits the
    // factors (a curve point's x never below 0.005).
    const auto grab = breakPoint->getLocalBounds().getCentre().toFloat();
    qvtest::drag (*breakPoint, grab, grab - juce::Point<float> (2000.0f, 2000.0f));
    EXPECT_TRUE (breakPoint->getBounds().intersects (f.field.getLocalBounds()));
    EXPECT_GE (breakPoint->xfactor, 0.0f);
    EXPECT_LT (breakPoint->xfactor, 0.01f);
    EXPECT_GE (breakPoint->yfactor, 0.0f);
    EXPECT_LT (breakPoint->yfactor, 0.02f);

    qvtest::drag (*curvePoint, grab, grab + juce::Point<float> (-2000.0f, 0.0f));
    EXPECT_TRUE (curvePoint->getBounds().intersects (f.field.getLocalBounds()));
    EXPECT_FLOAT_EQ (curvePoint->xfactor, 0.005f);
    EXPECT_FLOAT_EQ (curvePoint->yfactor, 0.5f);

    // Released where no point lies, the point keeps its factors and the next layout puts it back.
    const auto x = breakPoint->xfactor, y = breakPoint->yfactor;
    breakPoint->setTopLeftPosition (300, 60);
    f.field.mouseUp (qvtest::mouseEventAt (f.field, { 600.0f, 10.0f }, {}));
    EXPECT_EQ (breakPoint->xfactor, x);
    EXPECT_EQ (breakPoint->yfactor, y);
    f.field.resized();
    EXPECT_EQ (breakPoint->getBounds().getCentre().x, (int) (650.0f * x) - 6 + 6);
}

TEST (QvMPE_EnvPointsControlField, ShiftsWrapAndKeepPointsOffTheEdges)
{
    Field f;
    const auto tree = [] (std::initializer_list<std::tuple<float, float, bool>> points)
    {
        juce::ValueTree t ("parent");
        int i = 0;

        for (const auto& [x, y, b] : points)
            t.appendChild (juce::ValueTree ("poinst" + juce::String (++i), { { "xfactor", x }, { "yfactor", y }, { "breakflag", b } }), nullptr);

        return t;
    };

    f.field.setPointsTree (tree ({ { 0.0f, 0.0f, true }, { 1.0f, 1.0f, true }, { 0.5f, 0.5f, false } }));
    f.field.shiftPoints (true);
    EXPECT_NEAR (f.field.getPoint (0)->xfactor, 0.99f, 1.0e-6f);
    EXPECT_FLOAT_EQ (f.field.getPoint (0)->yfactor, 0.00001f);
    EXPECT_NEAR (f.field.getPoint (1)->xfactor, 0.99f, 1.0e-6f);
    EXPECT_FLOAT_EQ (f.field.getPoint (1)->yfactor, 0.9999f);
    EXPECT_NEAR (f.field.getPoint (2)->xfactor, 0.49f, 1.0e-6f);

    f.field.setPointsTree (tree ({ { 1.0f, 0.5f, true }, { 0.0f, 0.5f, true } }));
    f.field.shiftPoints (false);
    EXPECT_NEAR (f.field.getPoint (0)->xfactor, 0.01f, 1.0e-6f);
    EXPECT_NEAR (f.field.getPoint (1)->xfactor, 0.01f, 1.0e-6f);

    // The points move with the shift.
    EXPECT_EQ (f.field.getPoint (0)->getBounds().getCentre().x, (int) (650.0f * f.field.getPoint (0)->xfactor));
}

TEST (QvMPE_EnvPointsControlField, RandomizeAndInitialise)
{
    auto processor = std::make_unique<QvtarvexAudioProcessor>();
    auto* unit = processor->getMpEnvUnit (0);
    Field f (unit);
    const juce::String characters ("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    juce::StringArray names;

    for (int round = 0; round < 60; ++round)
    {
        f.field.randomizePoints();
        int breaks = 0, curves = 0;

        for (int i = 0; i < f.field.getNumPoints(); ++i)
            (f.field.getPoint (i)->breakflag ? breaks : curves)++;

        EXPECT_GE (breaks, 2);
        EXPECT_LE (breaks, 11);
        EXPECT_GE (curves, 1);
        EXPECT_LE (curves, breaks);
        EXPECT_GE (breaks + curves, 3);
        EXPECT_LE (breaks + curves, 22);

        const auto name = f.name.toString();
        EXPECT_EQ (name.length(), 9) << name;
        EXPECT_TRUE (name.endsWith ("*")) << name;
        EXPECT_TRUE (name.dropLastCharacters (1).containsOnly (characters)) << name;
        names.addIfNotAlreadyThere (name);
    }

    EXPECT_GT (names.size(), 50);

    // Initialise: one break point at the bottom left, "init*", and a flat table of zeros in the unit.
    f.show();
    f.field.initialisePoints();
    EXPECT_EQ (f.describe(), "B(0.000,1.000)");
    EXPECT_EQ (f.name.toString(), "init*");
    f.show();
    const auto levels = tableOf (*unit);
    EXPECT_TRUE (std::all_of (levels.begin(), levels.end(), [] (float v) { return v == 0.0f; }));
}

TEST (QvMPE_EnvPointsControlField, ADrawnTriangleReachesTheUnitAsItsTable)
{
    auto processor = std::make_unique<QvtarvexAudioProcessor>();
    auto* unit = processor->getMpEnvUnit (1);
    constexpr int W = 1029, H = 400;
    Field f (unit, W, H);

    // Up from the bottom left to the top in the middle, down to the bottom right, drawn by hand.
    f.rightClick (0.5f, 0.0f);
    f.rightClick (1.0f, 1.0f);
    ASSERT_EQ (f.field.getNumPoints(), 3);
    f.show();

    const auto levels = tableOf (*unit);
    const auto& own = f.field.getTable();
    ASSERT_EQ (own.size(), 1024);

    for (int i = 0; i < 1024; ++i)
    {
        // The samples start 2/1029 of the width in from the left.
        const auto x = (float) (i + 2) * (float) W / 1029.0f;
        const auto expected = 1.0f - std::abs (x - 0.5f * (float) W) / (0.5f * (float) W);
        EXPECT_NEAR (levels[(size_t) i], expected, 0.006f) << i;
        EXPECT_EQ (levels[(size_t) i], own[i]) << i;
    }

    // The unit plays it: one block at phase 0 starts at the table's first level.
    EXPECT_NEAR (levels[0], 2.0f / 514.5f, 0.006f);
    EXPECT_NEAR (levels[511], 1.0f, 0.006f);

    // A field without a unit samples and keeps its table, and sends nothing.
    Field alone (nullptr, W, H);
    alone.rightClick (0.5f, 0.0f);
    alone.show();
    EXPECT_NEAR (alone.field.getTable()[511], 1.0f, 0.01f);
}

TEST (QvMPE_EnvPointsControlField, PointsTreeFormatAndReadingByPosition)
{
    Field f;
    f.rightClick (0.25f, 0.5f);
    f.rightClick (0.75f, 0.25f);
    f.rightClick (0.75f, 0.25f);

    const auto& tree = f.field.getState();
    EXPECT_EQ (tree.getType().toString(), "parent");
    ASSERT_EQ (tree.getNumChildren(), 3);
    EXPECT_EQ (tree.getChild (2).getType().toString(), "poinst3");
    EXPECT_EQ (tree.getChild (2).getPropertyName (0).toString(), "xfactor");
    EXPECT_EQ (tree.getChild (2).getPropertyName (1).toString(), "yfactor");
    EXPECT_EQ (tree.getChild (2).getPropertyName (2).toString(), "breakflag");
    EXPECT_TRUE (f.field.pointsTreeText ("nm").contains ("breakflag=\"0\""));
    EXPECT_TRUE (f.field.pointsTreeText ("nm").startsWith ("<parent presetname=\"nm\"><poinst1 "));

    // Children are read by position whatever their names; a missing value reads as 0.
    auto xml = juce::parseXML ("<any><a xfactor=\"0.5\" yfactor=\"0.5\" breakflag=\"1\"/><b yfactor=\"0.25\"/></any>");
    f.field.loadPointsXml (xml.get());
    EXPECT_EQ (f.describe(), "B(0.500,0.500) C(0.000,0.250)");

    // An element without children, a null element and text that is not XML change nothing.
    auto empty = juce::parseXML ("<parent presetname=\"x\"/>");
    f.field.loadPointsXml (empty.get());
    f.field.loadPointsXml (nullptr);
    f.field.loadPointsText ("not xml at all");
    f.field.setPointsTree (juce::ValueTree ("parent"));
    f.field.setPointsTree ({});
    EXPECT_EQ (f.describe(), "B(0.500,0.500) C(0.000,0.250)");

    // After a paint the tree lists the points from left to right.
    auto reversed = juce::parseXML ("<parent><p xfactor=\"0.9\" yfactor=\"0.1\" breakflag=\"1\"/>"
                                    "<p xfactor=\"0.1\" yfactor=\"0.9\" breakflag=\"1\"/></parent>");
    f.field.loadPointsXml (reversed.get());
    f.show();
    EXPECT_EQ (f.describe(), "B(0.100,0.900) B(0.900,0.100)");
    EXPECT_FLOAT_EQ ((float) f.field.getState().getChild (0)["xfactor"], 0.1f);
}

TEST (QvMPE_EnvPointsControlField, HostilePointsAreCappedAndKeptFinite)
{
    auto processor = std::make_unique<QvtarvexAudioProcessor>();
    Field f (processor->getMpEnvUnit (0));

    // 100 000 points, some not numbers, some far outside the field.
    juce::ValueTree huge ("parent");

    for (int i = 0; i < 100000; ++i)
    {
        juce::ValueTree child ("poinst" + juce::String (i + 1));
        child.setProperty ("xfactor", i % 3 == 0 ? juce::String ("nan") : juce::String (i % 7 == 0 ? 1.0e30 : (double) i / 100000.0), nullptr);
        child.setProperty ("yfactor", i % 5 == 0 ? juce::String ("-inf") : juce::String ((double) (i % 11) / 10.0), nullptr);
        child.setProperty ("breakflag", i % 2, nullptr);
        huge.appendChild (child, nullptr);
    }

    f.field.setPointsTree (huge);
    EXPECT_EQ (f.field.getNumPoints(), QvMPE_EnvPointsControlField::maxPoints);

    for (int i = 0; i < f.field.getNumPoints(); ++i)
    {
        const auto* p = f.field.getPoint (i);
        EXPECT_TRUE (std::isfinite (p->xfactor) && std::isfinite (p->yfactor));
        EXPECT_GE (p->xfactor, -1.0f);
        EXPECT_LE (p->xfactor, 2.0f);
    }

    f.show();
    const auto& table = f.field.getTable();
    EXPECT_TRUE (std::all_of (table.begin(), table.end(), [] (float v) { return std::isfinite (v) && v >= 0.0f && v <= 1.0f; }));

    // Nothing usable at all: the points stay.
    const auto before = f.describe();
    f.field.loadPointsText ("<parent><a xfactor=\"nan\" yfactor=\"0\"/><b xfactor=\"1\" yfactor=\"inf\"/></parent>");
    EXPECT_EQ (f.describe(), before);

    // Hand-added points stop at the cap too.
    for (int i = 0; i < 20; ++i)
        f.rightClick ((float) i / 20.0f + 0.01f, 0.01f);

    EXPECT_EQ (f.field.getNumPoints(), QvMPE_EnvPointsControlField::maxPoints);
}
} // namespace
