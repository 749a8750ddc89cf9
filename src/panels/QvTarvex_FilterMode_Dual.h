#pragma once

#include "QvTarvex_Dual_FilterRoutingButton.h"
#include "QvTarvex_FilterMode_Dual_UnitPanel.h"
#include "QvPanelSetUp.h"
#include "editor/QvCLAF_Tarvex_FlatMenu.h"
#include "editor/QvTarvex_CLAF_BalSlider.h"

// The dual filter's panel: a strip with the routing ("Serial"/"Parallel"), the balance between the two
// filters and the offset range, over the two filter unit panels side by side.
//
// The balance only mixes parallel filters, so it is usable (and fully opaque) only while "Parallel" is
// on, and disabled and faint otherwise; the rule follows every routing change, a click or one from the
// parameter (automation, undo, a preset, the randomizer).
class QvTarvex_FilterMode_Dual : public QvTarvex_GuiCommon
{
public:
    explicit QvTarvex_FilterMode_Dual (juce::AudioProcessorValueTreeState& state);
    ~QvTarvex_FilterMode_Dual() override;

    void buttonClicked (juce::Button* button) override;
    void valueChanged (juce::Value& value) override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColours() override;
    void updateLayout() override;

private:
    QvTarvex_CLAF_BalSlider balanceLook;
    QvCLAF_Tarvex_FlatMenu menuLook;

public:
    // 0 filter 1, 1 filter 2.
    juce::OwnedArray<QvTarvex_FilterMode_Dual_UnitPanel> unitPanels;
    QvTarvex_Dual_FilterRoutingButton routingSelector;
    QvPanelSetUp::FixedLookMenu offsetRangeBox;
    juce::Slider balanceSlider;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> offsetRangeAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> balanceAttachment;

    // As last computed by updateLayout.
    juce::Rectangle<int> routingCaptionArea, routingArea, balanceArea, offsetCaptionArea, offsetRangeArea;
    std::array<juce::Rectangle<int>, 2> unitAreas;
    juce::Path separatorPath;

private:
    // The balance is usable in parallel routing only.
    void applyBalanceRule();
    void applyBalanceColours();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_FilterMode_Dual)
};
