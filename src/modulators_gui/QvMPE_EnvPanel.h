#pragma once

#include "QvMPE_EnvPointsControlField.h"
#include "QvMPE_PosBar.h"
#include "qvModulator_GuiCommon.h"

// The upper part of the envelope page: a frame with a grid (sixteen columns, the ninth line drawn
// twice as thick, four rows), the points editor inside it, the position bar above it that follows
// the loop phase of the slot's envelope unit, and two help lines under it. The bar glides forward
// while the loop runs and jumps back when the phase wraps; while the panel is disabled (its page is
// not shown) it stays still.
class QvMPE_EnvPanel : public qvModulator_GuiCommon
{
public:
    QvMPE_EnvPanel();
    ~QvMPE_EnvPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void setEngineUnit (QvMod_MPEnv* unit) override;
    const juce::ValueTree& getState() override;
    void refreshColours() override;
    void layoutChildren() override;
    void valueChanged (juce::Value& value) override;

    juce::Path gridPath;
    float gridThickness = 1.0f;
    juce::Value displayValue;
    QvMPE_PosBar posBar;
    QvMPE_EnvPointsControlField pointsField;
    float lastPhase = 0.0f;
    juce::ComponentAnimator animator;
    const juce::String helpLines[2] { "add break point = right click",
                                      "break point -> curve point -> delete point = right click on it" };
    juce::Rectangle<int> fieldBounds, posBarBounds, helpBounds[2];

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvMPE_EnvPanel)
};
