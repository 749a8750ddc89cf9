#pragma once

#include "QvTarvex_EqPanel.h"
#include "QvTarvex_FilterModeButton.h"
#include "QvTarvex_LevelPanPanel.h"
#include "editor/QvTarvex_CLAF_NumbBoxSlider.h"

#include <array>
#include <memory>

// The filter section of the main window: the filter-mode selector over the filter dry/wet box on the
// left, the selected mode's panel in the middle, amp/pan and the equaliser on the right.
//
// A mode panel is built the first time its mode shows (opening the editor builds only the shown one),
// then kept and only hidden, so each keeps following its parameters while another mode is shown. The section follows "filt_mode" by polling the selector every 300 ms and
// switches panels on the next turn of the message loop: whoever changes the mode (a click, the host,
// a preset, undo, the randomizer), the shown panel follows within a tick, and a change undone within
// one tick shows nothing. Exactly one mode panel is visible and enabled at a time. Message thread only.
class QvTarvex_FilterPanelMain : public QvTarvex_GuiCommon
{
public:
    explicit QvTarvex_FilterPanelMain (juce::AudioProcessorValueTreeState& state);
    ~QvTarvex_FilterPanelMain() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColours() override;
    void updateLayout() override;
    void timerCallback() override;
    void handleAsyncUpdate() override;

    static constexpr int numModes = 5;

private:
    QvTarvex_CLAF_NumbBoxSlider numberBoxLook;

public:
    // By mode: 0 SVF, 1 Reso, 2 Xover, 3 Dual, 4 Vowel. modePanel builds the panel if it was not yet
    // shown; builtModePanel gives null then.
    QvTarvex_GuiCommon& modePanel (int mode);
    QvTarvex_GuiCommon* builtModePanel (int mode) const;

    QvTarvex_FilterModeButton selector;
    std::unique_ptr<QvTarvex_LevelPanPanel> levelPanPanel;
    std::unique_ptr<QvTarvex_EqPanel> eqPanel;
    juce::Slider dryWetBox;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> sliderAttachments;

    // The mode whose panel is shown.
    int shownMode = 0;

    // As last computed by updateLayout.
    juce::Rectangle<int> modeArea, levelPanArea, eqArea, selectorArea, dryWetArea, dryWetCaptionArea;
    juce::Path separators, bottomLine;

private:
    void showShownMode();

    std::array<std::unique_ptr<QvTarvex_GuiCommon>, numModes> modePanels;
    juce::AudioProcessorValueTreeState& parameterState;
    bool coloursApplied = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_FilterPanelMain)
};
