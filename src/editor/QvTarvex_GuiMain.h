#pragma once

#include "QvCLAF_ColorButton.h"
#include "QvColorChangeButton.h"
#include "QvTarvex_GuiCommon.h"
#include "panels/QvPluginMenuPanel.h"
#include "panels/QvTarvex_FxPanelMain.h"
#include "panels/QvTarvex_InputPanel.h"
#include "panels/QvTarvex_ModPanelMain.h"
#include "panels/QvTarvex_OutputPanel.h"
#include "panels/QvTarvex_RandomizerPanel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

class QvFxLib_FxSlotUnit;
class QvMod_MPEnv;

// The editor's single child, filling the window: lays out and paints the frame of the main window
// (background, separators, the product and maker names, the information icon), holds the seven
// section panels and the base-colour button, hands the user's base colour down the panel tree, and
// gives the editor its few ways into the modulator pages and effect-unit panels.
//
// Every rectangle is a fraction of the panel's current size (single-precision products truncated
// toward zero), so the window scales as a whole. The accessors that reach into a missing section,
// unit panel or page do nothing or give their fallback.
class QvTarvex_GuiMain : public QvTarvex_GuiCommon
{
public:
    QvTarvex_GuiMain (juce::AudioProcessorValueTreeState& parameterState, juce::Slider::Listener* sliderListener,
                      juce::Button::Listener* buttonListener, juce::Value presetName,
                      const juce::String& baseColourText, bool modDepExp);
    ~QvTarvex_GuiMain() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColours() override;
    void updateLayout() override;
    void valueChanged (juce::Value& value) override;
    void handleAsyncUpdate() override;

    // The editor's ways in. Slot 0 is MOD1, 1 MOD2; pages 0 LFO, 1 step LFO, 2 step sequencer,
    // 3 envelope follower, 4 multi-point envelope; preset-folder kinds 0 step LFO, 1 step sequencer,
    // 2 multi-point envelope. A missing section, unit panel or page makes each a no-op or its fallback.
    // hasEnvelopePage is true only for the page proper: a bare page that stands in for a page not yet
    // built holds no envelope to hand back. hasBuiltEnvelopePage is true only once that page is made:
    // a page never made holds nothing but what the editor handed it, and asking does not make it.
    void setFxSlot (int unit, QvFxLib_FxSlotUnit* slot);
    bool hasModUnitPanel (int slot) const;
    bool hasEnvelopePage (int slot) const;
    bool hasBuiltEnvelopePage (int slot) const;
    juce::String getModPresetFolder (int kind) const;
    void setModPresetFolder (int kind, const juce::String& folder);
    void runMpEnvCommand (int slot, int command);
    void setModSlotTree (int slot, const juce::ValueTree& tree);
    juce::ValueTree getModSlotTree (int slot);
    // True when the user changed the slot's envelope page since it received its tree or since the
    // last call (QvTarvex_ModUnitPanel::takeEnvelopeChange).
    bool takeModSlotTreeChange (int slot);
    void setMpEnvUnit (int slot, QvMod_MPEnv* unit);
    void bindLfoDisplay (juce::Value value, int slot);
    void bindModUnitValue (juce::Value value, int slot, int page);
    void setModDepExpState (bool on);
    // The six sections that follow the base colour, in the order they receive it; the menu bar keeps
    // the palette's own colours.
    std::array<QvTarvex_GuiCommon*, 6> colouredSections() const;

    // Capture channels 0 and 1 go to the input meter, 2 and 3 to the output meter.
    void pushMeterSamples (int channel, const float* samples, int numSamples);

    QvCLAF_ColorButton colourButtonLook;
    std::unique_ptr<QvTarvex_GuiCommon> filterSection;
    std::unique_ptr<QvTarvex_ModPanelMain> modSection;
    std::unique_ptr<QvTarvex_FxPanelMain> fxSection;
    std::unique_ptr<QvTarvex_InputPanel> inputPanel;
    std::unique_ptr<QvTarvex_OutputPanel> outputPanel;
    std::unique_ptr<QvTarvex_RandomizerPanel> randomizer;
    std::unique_ptr<QvPluginMenuPanel> menuBar;
    QvColorChangeButton colourButton;

private:
    juce::Value colourValue;
    std::unique_ptr<juce::Drawable> infoIcon;

public:
    // The layout, as last computed by updateLayout.
    juce::Rectangle<int> contentArea, filterArea, headerArea, menuBarArea, colourButtonArea,
                         modArea, fxArea, randomizerArea, inputArea, outputArea, infoIconArea;

private:
    template <typename Section>
    std::unique_ptr<Section> addSection (std::unique_ptr<Section> section, const juce::String& id);

    juce::Path middleSeparator, modFxSeparator, bottomSeparators;
    juce::ValueTree fallbackTree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_GuiMain)
};
