#pragma once

#include "qvModulator_GuiCommon.h"

// The envelope follower's display: one new point per update of the engine's follower level, drawn
// left to right as a line with a filled area under it; a sweep of 130 points then starts again at
// the left edge at the last height. Every resize and colour change starts a new sweep. It follows
// the level only while it is enabled: the unit panel disables the pages it does not show.
class QvEnvF_SignalDisp : public qvModulator_GuiCommon
{
public:
    QvEnvF_SignalDisp();
    ~QvEnvF_SignalDisp() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void handleAsyncUpdate() override;
    void valueChanged (juce::Value& value) override;

    void setTraceColours (juce::Colour base);
    void bindLevelValue (juce::Value value);

    int getPointIndex() const noexcept { return pointIndex; }
    const juce::Path& getLinePath() const noexcept { return linePath; }
    juce::Rectangle<float> getPlotArea() const noexcept { return plotArea; }

    static constexpr int pointsPerSweep = 129;

private:
    int pointIndex = 0;
    juce::Path linePath, fillPath;
    juce::Colour traceColour { baseColour };
    juce::ColourGradient fillGradient, lineGradient;
    juce::Value levelValue;
    float lastLevel = 1.0f;
    juce::Rectangle<float> plotArea;
    float lineThickness = 1.0f;
    bool firstLayout = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvEnvF_SignalDisp)
};
