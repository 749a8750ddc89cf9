#pragma once

#include "qvModulator_GuiCommon.h"

#include <array>

// The LFO's display: a grid, the picture of the chosen waveform and a dot with a halo that follows
// the engine's LFO phase; for "Rnd" a flat line at the level the engine holds, the dot running along
// it. It follows the phase only while it is enabled: the unit panel disables the pages it does not
// show, so a hidden page's display stays still.
class QvLfo_WaveformDisp : public qvModulator_GuiCommon
{
public:
    QvLfo_WaveformDisp();
    ~QvLfo_WaveformDisp() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void refreshColours() override;
    void handleAsyncUpdate() override;
    void valueChanged (juce::Value& value) override;

    // 0 "Sin", 1 "Tri", 2 "Up", 3 "Down", 4 "UpC1", 5 "DownC1", 6 "RectDown", 7 "Rnd"; others are
    // limited to that range.
    void setWaveform (int index);
    void bindPhaseValue (juce::Value value);
    void bindLevelValue (juce::Value value);

    int getWaveform() const noexcept { return waveIndex; }
    juce::Point<float> getDotCentre() const { return dotPath.getBounds().getCentre(); }
    const juce::Path& getWavePath() const noexcept { return wavePath; }

    static constexpr int rndIndex = 7;
    static constexpr int tablePoints = 512;

private:
    void buildTables();
    void buildWavePath();
    void buildGridAndGradients();

    int waveIndex = 0;
    juce::Value phaseValue, levelValue;
    std::array<std::array<float, tablePoints>, 7> dotX {}, dotY {};
    juce::Rectangle<int> localArea;
    juce::Path wavePath, dotPath, haloPath, gridPath;
    float widthF = 0.0f, heightF = 0.0f;
    float dotRadius = 1.0f, strokeThickness = 1.0f;
    juce::Point<float> dotCentre { -1.0e6f, -1.0e6f };
    bool wholeChanged = true;   // the waveform, the size or the colours changed since the last paint
    juce::ColourGradient waveGradient, gridGradient;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvLfo_WaveformDisp)
};
