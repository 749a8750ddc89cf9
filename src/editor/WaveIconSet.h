#pragma once

#include <juce_graphics/juce_graphics.h>
#include <atomic>
#include <map>

// The small vector pictures of wave shapes that the modulator pages draw: one icon per waveform name
// (the LFO's waveform buttons) and one per step-shape index "0".."12" (each step of the step editors,
// scaled to the step's level). The builders are plain functions kept in two tables filled once.
//
// One set exists per process while any look-and-feel exists: every QvCLAF_Base holds it through a
// juce::SharedResourcePointer, so the first look builds it and the last one frees it.
class WaveIconSet
{
public:
    // Append the step's shape to the path; the area's top is normally 0.
    using StepIconBuilder = void (*) (juce::Path& path, const float& value, const juce::Rectangle<int>& area);
    // Replace the path by the waveform's open outline; only "Rnd" changes the line thickness.
    using WaveIconBuilder = void (*) (juce::Path& path, const juce::Rectangle<float>& area, float& lineThickness);

    WaveIconSet();
    ~WaveIconSet();

    // An unknown name leaves an empty path.
    void drawWaveIcon (juce::String name, juce::Path& path, juce::Rectangle<float> area, float& lineThickness) const;
    // An unknown name adds nothing.
    void drawStepIcon (juce::String name, juce::Path& path, float& value, juce::Rectangle<int> area) const;

    const std::map<juce::String, StepIconBuilder> stepIconBuilders;
    const std::map<juce::String, WaveIconBuilder> waveIconBuilders;

    // Sets alive in the process; the shared holder keeps it at 0 or 1.
    static int getLiveCount() noexcept { return liveCount.load(); }

private:
    static std::atomic<int> liveCount;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveIconSet)
};
