#pragma once

#include "QvTarvex_ModTypeSelectButton.h"
#include "QvTarvex_ModUnitPanel.h"
#include "QvTarvex_ModUnitSelectButton.h"
#include "editor/QvTarvex_CLAF_NumbBoxSlider.h"
#include "editor/QvTarvex_GuiCommon.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

class QvMod_MPEnv;

// The modulation section. Its left column shows "MOD1" / "MOD2" (mod_modunit), which chooses the
// modulator slot on display; below it that slot's kind ("LFO" ... "MPEnv", m1_typ or m2_typ) and its
// output smoothing ("Smth", m1_smth or m2_smth). The rest is the slot's modulation-unit panel showing
// the page of the chosen kind. Everything of the slot not on display is hidden and disabled.
//
// The section listens to the three selectors' hidden sliders (whatever moves their parameters) and
// switches the column and the page in one asynchronous update. A 1 s timer puts the shown slot's kind
// buttons back in step with their parameter after a change that did not pass through them.
//
// The editor reaches the pages through the forwarding operations below, by unit panel index (0 MOD1,
// 1 MOD2); each does nothing or gives its fallback when the panel or page is missing. Message thread
// only.
class QvTarvex_ModPanelMain : public QvTarvex_GuiCommon
{
public:
    static constexpr int numUnits = 2;

    // The unit panels make their pages with makePage (the modulator pages by default).
    explicit QvTarvex_ModPanelMain (juce::AudioProcessorValueTreeState& state,
                                    const QvTarvex_ModUnitPanel::PageMaker& makePage = QvTarvex_ModUnitPanel::makeStandardPage);
    ~QvTarvex_ModPanelMain() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColours() override;
    void updateLayout() override;
    void valueChanged (juce::Value& value) override;
    void handleAsyncUpdate() override;
    void timerCallback() override;

    // The page a kind selector's index shows: always one of the unit panel's pages.
    static int pageForKind (int kindIndex) noexcept;

    // The unit panel of that index, or null.
    QvTarvex_ModUnitPanel* getUnitPanel (int index) const;

    // True when the unit panel's envelope page is the page proper: a stand-in holds no envelope.
    bool hasEnvelopePage (int index) const;

    // The same, but only for a page already made: one never made holds only what it was handed, and
    // asking does not make it.
    bool hasBuiltEnvelopePage (int index) const;

    juce::String getModPresetFolder (int kind) const;
    void setModPresetFolder (int kind, const juce::String& folder);
    void runMpEnvCommand (int index, int command);
    juce::ValueTree getModSlotTree (int index);
    bool takeModSlotTreeChange (int index);
    void setModSlotTree (int index, const juce::ValueTree& tree);
    void setMpEnvUnit (int index, QvMod_MPEnv* unit);
    void bindLfoDisplay (juce::Value value, int index);
    void bindModUnitValue (juce::Value value, int index, int page);

private:
    QvTarvex_CLAF_NumbBoxSlider numberBoxLook;

public:
    QvTarvex_ModUnitSelectButton unitSelector;
    std::array<QvTarvex_ModTypeSelectButton, numUnits> typeSelectors;
    juce::OwnedArray<QvTarvex_ModUnitPanel> unitPanels;
    std::array<juce::Slider, numUnits> smoothingBoxes;

private:
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> smoothingAttachments;

public:
    int shownUnit = 0;
    std::array<int, numUnits> shownType {};

    // As last computed by updateLayout.
    juce::Rectangle<int> selectorArea, typeArea, unitArea, smoothingArea, smoothingBoxBounds;

    juce::ValueTree fallbackTree;

private:
    juce::Value unitValue;
    std::array<juce::Value, numUnits> typeValues;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_ModPanelMain)
};
