#pragma once

#include "QvLevelMeterUnit.h"
#include "editor/QvTarvex_CLAF_BipolarKnob.h"
#include "editor/QvTarvex_CLAF_SectionLabel.h"
#include "editor/QvTarvex_GuiCommon.h"

#include <juce_audio_processors/juce_audio_processors.h>

// What the input and output sections share: the title, the level knob with its centre detent, the
// stereo meter and the lock button, which keeps the section's values through preset and state loads.
// Every control is bound to its parameter; the panel has no timer and no listener of its own. The
// subclasses place the children from one table of fractions each (Geometry); the output section puts
// its switch column between the knob and the meter. Message thread only.
class QvTarvex_LevelPanelBase : public QvTarvex_GuiCommon
{
public:
    struct Controls
    {
        const char* title;
        const char* levelId;
        const char* levelTooltip;
        const char* lockId;
    };

    // The layout's fractions of the width W (x, widths) and height H; t() truncates.
    struct Geometry
    {
        float titleX;          // title x = t(titleX W)
        float titleMargin;     // title width = max(0, W - 2 t(titleMargin W)) - t(titleCut W)
        float titleCut;
        float knobGap;         // from the title's right edge to the knob
        float meterGap;        // from the knob (or the column between) to the meter, at least 1
        float meterEnd;        // the meter ends at t(meterEnd W)
    };

    QvTarvex_LevelPanelBase (juce::AudioProcessorValueTreeState& state, const Controls& controls, const Geometry& geometry);
    ~QvTarvex_LevelPanelBase() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColours() override;
    void updateLayout() override;

    // The editor's meter feed: one captured channel to bar 0 (left) or 1 (right).
    void pushMeterSamples (const float* samples, int numSamples, int bar) { meter.pushSamples (samples, numSamples, bar); }

    const Geometry geometry;

protected:
    QvTarvex_CLAF_SectionLabel titleLook;
    QvTarvex_CLAF_BipolarKnob knobLook;

    // Between the knob and the meter: places what the subclass has there and gives the x from which the
    // meter's gap counts (the knob's right edge when there is nothing).
    virtual int layOutMiddle (int knobRight) { return knobRight; }

public:
    // As last computed by updateLayout.
    juce::Rectangle<int> titleArea, knobArea, meterArea, lockArea;

    juce::Label title;
    SnapSlider_Center levelKnob;
    QvLevelMeterUnit meter;
    juce::DrawableButton lockButton { "Lock Button", juce::DrawableButton::ImageFitted };
    std::unique_ptr<juce::Drawable> openLockIcon, closedLockIcon;

private:
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> sliderAttachments;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> buttonAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_LevelPanelBase)
};
