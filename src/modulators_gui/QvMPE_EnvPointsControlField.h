#pragma once

#include "EnvControlPoint.h"
#include "qvModulator_GuiCommon.h"

#include <vector>

class QvMod_MPEnv;

// The drawing surface of the multi-point envelope page. The user adds points with a right click on
// empty space, turns a break point into a curve point and deletes a curve point with a right click on
// it, and drags points with the left button. The field draws one loop of the envelope through the
// points: a corner at every break point, a curve bent towards every curve point (passing halfway
// between two neighbouring curve points), starting and ending at the same level so the loop is
// seamless.
//
// After each paint the field samples its curve into a table of 1024 levels 0..1 (level 1 at the top
// edge) and hands it to the envelope unit of its modulator slot, which plays it from its next audio
// block: the one way the editor reaches the engine other than through parameters. A page that is not
// shown is not painted, so it sends nothing; the engine keeps the table it has.
//
// The points are also kept as a value tree "parent" with one child "poinst<n>" per point (n from 1)
// holding "xfactor", "yfactor" and "breakflag", which the page stores in the plug-in state and the
// module presets write into files and clipboard text. Points read from such a tree are capped in
// number, and a point whose factors are not finite is left out; factors somewhat outside 0..1 are
// kept, so such a point still shapes the curve. Message thread only; pointsLock is held while the
// point list is rebuilt or shifted.
class QvMPE_EnvPointsControlField : public qvModulator_GuiCommon,
                                    public juce::ComponentListener
{
public:
    static constexpr int tableSize = 1024;

    // The most points read from a tree or added by hand (randomize makes at most 22).
    static constexpr int maxPoints = 512;

    QvMPE_EnvPointsControlField();
    ~QvMPE_EnvPointsControlField() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    void paint (juce::Graphics& g) override;
    void resized() override;

    void setEngineUnit (QvMod_MPEnv* unit) override;
    const juce::ValueTree& getState() override;
    void refreshColours() override;
    void layoutChildren() override;
    void handleAsyncUpdate() override;
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;

    // Replaces pointsTree by a new tree built from the points.
    void buildPointsTree();

    // Replaces the points by those of the element's children (read by position, whatever their
    // names); a null element or one without usable children changes nothing.
    void loadPointsXml (const juce::XmlElement* xml);

    // Loads a copy of the tree; an invalid or childless tree keeps the current points.
    void setPointsTree (const juce::ValueTree& tree);

    // Parses the text and loads its root element, if any.
    void loadPointsText (const juce::String& text);

    void randomizePoints();
    void initialisePoints();
    void shiftPoints (bool left);

    // The running loop phase of the attached unit, or a still value while there is none.
    juce::Value getDisplayValue();

    void linkPresetName (const juce::Value& value);

    // The points tree as XML with "presetname", and the same on one line without a declaration.
    std::unique_ptr<juce::XmlElement> createPointsXml (const juce::String& name);
    juce::String pointsTreeText (const juce::String& name);

    int getNumPoints() const noexcept { return points.size(); }
    EnvControlPoint* getPoint (int index) const noexcept { return points[index]; }
    const juce::Array<float>& getTable() const noexcept { return envTable; }

    juce::CriticalSection pointsLock;

private:
    struct PointCentre
    {
        float y, x;
        bool isBreak;
    };

    struct PointSpec
    {
        bool isBreak;
        float x, y;
    };

    EnvControlPoint* addPoint (bool isBreak, float x, float y, juce::Colour colour);
    void replacePoints (const std::vector<PointSpec>& specs, juce::Colour colour);
    void addPointAt (juce::Point<float> position);
    void placePoints();
    void sampleCurve();

    juce::OwnedArray<EnvControlPoint> points;
    int pointSize = 0;
    juce::Path curvePath;
    float strokeThickness = 1.0f;
    std::vector<PointCentre> pointCentres;
    juce::Random random;
    juce::ValueTree pointsTree;
    juce::Value presetNameValue;
    juce::Array<float> envTable;
    juce::Path samplePath;
    QvMod_MPEnv* engineUnit = nullptr;
    juce::Value fallbackDisplayValue { juce::var (0.0) };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvMPE_EnvPointsControlField)
};
