#pragma once

#include "QvMeter.h"
#include "editor/QvTarvex_GuiCommon.h"

#include <array>

// A stereo peak meter: two level bars (0 left, 1 right) on a frame, and the "Meter Thread" that
// analyses the samples the editor's meter feed hands the bars. The thread lives exactly as long as the
// unit, that is while the editor is open. The bars follow the base colour the owning panel passes on.
// Message thread, apart from the bars' analysis on the unit's thread.
class QvLevelMeterUnit : public QvTarvex_GuiCommon
{
public:
    QvLevelMeterUnit();
    ~QvLevelMeterUnit() override;

    // Hands a block of one channel to bar meterIndex (0 or 1; any other index is ignored).
    void pushSamples (const float* samples, int numSamples, int meterIndex);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColours() override;

    // As last computed by resized.
    juce::Rectangle<int> innerArea;
    juce::Rectangle<float> innerAreaF;
    juce::Rectangle<int> leftBounds, rightBounds;

    std::array<QvMeter, 2> meters;

private:
    std::unique_ptr<juce::TimeSliceThread> meterThread;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvLevelMeterUnit)
};
