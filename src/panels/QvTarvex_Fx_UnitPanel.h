#pragma once

#include "QvFxLib_PopupSlider.h"
#include "QvPanelSetUp.h"
#include "QvUserPickMenu.h"
#include "editor/QvCLAF_FxButton.h"
#include "editor/QvCLAF_FxMixSlider.h"
#include "editor/QvCLAF_PowerButton.h"
#include "editor/QvCLAF_Tarvex_FlatMenu.h"
#include "editor/QvTarvex_CLAF_FlatKnob.h"
#include "editor/QvTarvex_GuiCommon.h"
#include "effects/FxTypeInfoTable.h"
#include "effects/QvFxLib_FxParamValStorage.h"

#include <juce_audio_processors/juce_audio_processors.h>

class QvFxLib_FxSlotUnit;

// The controls of one effect slot (slot 0 FX1, 1 FX2): the type menu, four knobs, four switches, the
// dry/wet slider and the power switch, bound to "fx1_..." or "fx2_...". The knobs and switches mean
// something else for every effect type, so whenever the type changes the panel relabels them from the
// shared type table, disables what the type does not use (caption or kind "---") and picks each knob's
// bubble text (delay times, note lengths, vowels, modes). When the user picks a type in the menu (its
// list, wheel or arrow keys) the panel also puts back the knob, switch and mix settings the slot last
// had for that type, whenever the pick comes: the slot keeps them per type, the panel reads them through
// the slot pointer the editor hands it. A type that changes through its parameter (automation, undo and
// redo, a load or paste, a randomize or clear, the editor's own set-up) only relabels, so that every
// operation gives the same result with the editor open or closed. The restore writes the parameters as
// any edit does, at once after the pick, so that both reach the undo history together and one undo step
// takes both back. The power switch enables or disables everything but itself.
//
// The type menu reports a change twice: its selected-id Value relabels (asynchronously), and its
// listener call schedules the popup rules (an asynchronous update). Message thread only; the slot's
// records are atomic floats written by whichever thread changes the slot's parameters.
class QvTarvex_Fx_UnitPanel : public QvTarvex_GuiCommon
{
public:
    QvTarvex_Fx_UnitPanel (juce::AudioProcessorValueTreeState& state, int slotIndex);
    ~QvTarvex_Fx_UnitPanel() override;

    // Keeps the slot (a null pointer leaves the one held).
    void setFxSlot (QvFxLib_FxSlotUnit* slot);
    QvFxLib_FxSlotUnit* getFxSlot() const noexcept { return fxSlot; }

    void setUnitEnabled (bool on);

    void valueChanged (juce::Value& value) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void handleAsyncUpdate() override;
    void buttonClicked (juce::Button* button) override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColours() override;
    void updateLayout() override;

private:
    QvTarvex_CLAF_FlatKnob knobLook;
    QvCLAF_FxButton buttonLook;
    QvCLAF_FxMixSlider mixLook;
    QvCLAF_PowerButton powerLook;
    QvCLAF_Tarvex_FlatMenu menuLook;
    juce::SharedResourcePointer<FxTypeInfoTable> typeInfo;

public:
    const int slotIndex;

    juce::TextButton powerButton;
    std::array<QvFxLib_PopupSlider, numFxKnobs> knobs;
    juce::Slider mixSlider;
    std::array<juce::TextButton, numFxButtons> buttons;
    QvUserPickMenu typeMenu;

    // As last computed by updateLayout.
    std::array<juce::Rectangle<int>, numFxKnobs> knobArea;
    std::array<juce::Rectangle<int>, numFxButtons> buttonArea;
    juce::Rectangle<int> menuArea, mixArea, powerArea;

private:
    void applyPopupRule (int knob, int type);
    void restoreTypeControls (int type);
    static bool isValidType (int type) noexcept { return juce::isPositiveAndBelow (type, (int) numFxTypes); }

    int currentType = 0;
    juce::Value typeMenuValue;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> sliderAttachments;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> buttonAttachments;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> menuAttachment;
    juce::Rectangle<int> cachedArea;
    juce::Rectangle<float> cachedAreaF;
    juce::Path gridPath;
    QvFxLib_FxSlotUnit* fxSlot = nullptr;
    std::array<juce::RangedAudioParameter*, FxTypeParamValues::numFields> recordParameters {};   // by record field
    juce::HashMap<int, int> popupKindMap;
    const float offTextAlpha = 0.31f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_Fx_UnitPanel)
};
