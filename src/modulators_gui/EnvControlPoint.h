#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// One point of the envelope editor: a small square child of the points field that the user drags.
// A break point (breakflag true) puts a corner in the curve at its centre; a curve point pulls the
// curve towards itself. The factors place the point's centre in the field: xfactor 0 at the left
// edge and 1 at the right, yfactor 0 at the top and 1 at the bottom.
//
// A right press, every release and a double-click go on to the field (the parent), in its
// coordinates; any other press starts a drag, which keeps about a tenth of the point's size inside
// every edge of the field. The point's new factors are taken on release, by the field.
class EnvControlPoint : public juce::Component
{
public:
    EnvControlPoint (bool isBreakPoint, float x, float y, juce::Colour colour = juce::Colour (0xffffffff));

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // Both factors limited to 0..1.
    void setFactors (float x, float y);

    // The factors of the point's own centre in a field of that size: y within 0..1, x within 0..1
    // for a break point and 0.005..1 for a curve point.
    void setFactorsFromPosition (int fieldWidth, int fieldHeight);

    // The lowest horizontal factor a point of that kind takes from a position.
    static float minimumX (bool isBreakPoint) noexcept { return isBreakPoint ? 0.0f : 0.005f; }

    bool breakflag = true;
    float xfactor = 0.0f;
    float yfactor = 1.0f;
    juce::Colour pointColour { 0xffffffff };

private:
    juce::Rectangle<float> innerBounds;
    juce::Path crossPath;
    juce::ComponentDragger dragger;
    juce::ComponentBoundsConstrainer constrainer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvControlPoint)
};
