#pragma once

#include "editor/QvCLAF_PowerButton.h"
#include "editor/QvTarvex_CLAF_BipolarKnob.h"
#include "editor/QvTarvex_CLAF_SectionLabel.h"
#include "editor/QvTarvex_GuiCommon.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The three-band equaliser of the filter section: the "EQ" title with its power switch, a gain knob
// over a frequency knob for each band (low shelf, bell, high shelf), and the band's shape drawn as an
// icon above its column. Every knob has the centre detent: 0.5 is no boost or cut, and the middle of
// each band's frequency range. Bound through attachments only.
class QvTarvex_EqPanel : public QvTarvex_GuiCommon
{
public:
    explicit QvTarvex_EqPanel (juce::AudioProcessorValueTreeState& state);
    ~QvTarvex_EqPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColours() override;
    void updateLayout() override;

    static constexpr int numBands = 3;

private:
    QvTarvex_CLAF_SectionLabel labelLook;
    QvTarvex_CLAF_BipolarKnob knobLook;
    QvCLAF_PowerButton powerLook;

public:
    juce::Label titleLabel;
    // Gains 0..2 (the upper row), then frequencies 3..5, each band left to right.
    std::array<QvTarvex_GuiCommon::SnapSlider_Center, 2 * numBands> knobs;
    juce::TextButton powerButton;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> sliderAttachments;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> powerAttachment;

    // As last computed by updateLayout.
    std::array<juce::Path, numBands> iconPaths;
    float iconStroke = 1.0f;
    juce::Rectangle<int> titleArea, powerArea, iconStrip;
    std::array<juce::Rectangle<float>, numBands> iconAreas;
    std::array<juce::Rectangle<int>, 2 * numBands> knobAreas;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_EqPanel)
};
