#pragma once

#include "QvTarvex_FxPanel_FxRouteButton.h"
#include "QvTarvex_FxPanel_FxUnitButton.h"
#include "QvTarvex_Fx_UnitPanel.h"
#include "editor/QvTarvex_GuiCommon.h"

#include <juce_audio_processors/juce_audio_processors.h>

class QvFxLib_FxSlotUnit;

// The effects section: "FX1" / "FX2" chooses which effect slot's unit panel is shown (fx_unitsel),
// "FX1 > FX2" / "FX2 > FX1" sets the order the slots run in (fx_rout), and below them, in a frame, the
// chosen slot's unit panel; the other is hidden and disabled. A click on FX1 or FX2 switches at once;
// a change of fx_unitsel from anywhere else (automation, undo, a preset) reaches the display through
// a 500 ms poll of the unit selector. The editor hands the panels their slots. Message thread only.
class QvTarvex_FxPanelMain : public QvTarvex_GuiCommon
{
public:
    static constexpr int numUnits = 2;

    explicit QvTarvex_FxPanelMain (juce::AudioProcessorValueTreeState& state);
    ~QvTarvex_FxPanelMain() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColours() override;
    void updateLayout() override;
    void buttonClicked (juce::Button* button) override;
    void timerCallback() override;

    // A null slot or an index outside the panels changes nothing.
    void setUnitPanelFxSlot (int index, QvFxLib_FxSlotUnit* slot);

    QvTarvex_FxPanel_FxUnitButton unitSelector;
    QvTarvex_FxPanel_FxRouteButton routeSelector;
    int shownUnit = 0;
    juce::OwnedArray<QvTarvex_Fx_UnitPanel> unitPanels;

    // As last computed by updateLayout.
    juce::Rectangle<int> selectorArea, routeArea, unitArea, unitPanelBounds, unitSelectorBounds, routeSelectorBounds,
                         innerArea;

private:
    void showUnit (int unit);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_FxPanelMain)
};
