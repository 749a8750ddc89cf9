#pragma once

#include "QvTarvex_FilterMode_Reso_ModeButton.h"
#include "QvTarvex_KnobUnitWithModPanel.h"
#include "QvPanelSetUp.h"
#include "editor/QvCLAF_FlatButton.h"
#include "editor/QvCLAF_PowerButton.h"
#include "editor/QvCLAF_Tarvex_FlatMenu.h"
#include "editor/QvTarvex_CLAF_NormalKnob.h"
#include "editor/QvTarvex_CLAF_NumbBoxSlider.h"
#include "editor/QvTarvex_CLAF_SectionLabel.h"

// The resonator bank's panel. The upper strip holds three groups: the LFO (waveform, free rate or
// tempo-synced rate, start phase, sync switch), the envelope follower (attack, release, gain) and the
// drive (level, on/off). Below: resonance and spread knobs with the cutoff smoothing on the left, the
// three band-pass frequency knobs with the routing-mode selector and a line spelling out the selected
// mode's routing in the middle, and the LFO and envelope-follower depths on the right.
//
// The sync switch shows the rate box while free and the sync-rate menu while synced, whoever switches
// it. The mode selector writes the mode the routing line shows (shownMode) on every change; a one-shot
// check 500 ms after construction catches a selection made while the panel was being built.
class QvTarvex_FilterMode_Reso : public QvTarvex_GuiCommon,
                                 public QvTarvex_ResoModeCaption
{
public:
    explicit QvTarvex_FilterMode_Reso (juce::AudioProcessorValueTreeState& state);
    ~QvTarvex_FilterMode_Reso() override;

    void buttonClicked (juce::Button* button) override;
    void timerCallback() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColours() override;
    void updateLayout() override;

    // By mode.
    static const char* const routingTexts[3];

private:
    QvCLAF_FlatButton buttonLook;
    QvCLAF_PowerButton powerLook;
    QvTarvex_CLAF_NormalKnob knobLook;
    QvTarvex_CLAF_SectionLabel labelLook;
    QvTarvex_CLAF_NumbBoxSlider numberBoxLook;
    QvCLAF_Tarvex_FlatMenu menuLook;

public:
    std::array<juce::Slider, 3> bandKnobs;
    juce::Slider cfSmoothBox;
    QvTarvex_FilterMode_Reso_ModeButton modeSelector;
    // 0 resonance, 1 spread, 2 LFO depth, 3 envelope-follower depth.
    juce::OwnedArray<QvTarvex_KnobUnitWithModPanel> knobUnits;
    // "LFO", "EnvF", "Drive".
    std::array<juce::Label, 3> groupLabels;
    QvPanelSetUp::FixedLookMenu lfoWaveBox;
    juce::Slider lfoRateBox, lfoPhaseBox;
    juce::TextButton lfoSyncButton;
    QvPanelSetUp::FixedLookMenu lfoSyncRateBox;
    // Attack, release, gain.
    std::array<juce::Slider, 3> envFollowerBoxes;
    juce::Slider driveLevelBox;
    juce::TextButton driveOnButton;

    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> sliderAttachments;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> driveOnAttachment, lfoSyncAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> lfoWaveAttachment, lfoSyncRateAttachment;

    // As last computed by updateLayout. Captions: "Wave", "Rate", "Phase", "Attack", "Release",
    // "Gain", "Level"; each number box or menu sits under its caption.
    std::array<juce::Rectangle<int>, 3> groupLabelAreas, bandKnobAreas;
    std::array<juce::Rectangle<int>, 7> captionAreas, controlAreas;
    std::array<juce::Rectangle<int>, 4> unitAreas;
    juce::Rectangle<int> syncArea, driveOnArea, modeSelectorArea, routingTextArea, cfSmoothArea;
    juce::Path separatorPath;

private:
    // The seven number boxes in the order of their rows in the .cpp.
    std::array<juce::Slider*, 7> numberBoxes();
    // Free rate box or sync-rate menu, as the sync switch stands.
    void showRateControl();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_FilterMode_Reso)
};
