#pragma once

#include "QvModule_CLAF_FlatMenu.h"
#include "QvModule_CLAF_NumbBoxSlider.h"
#include "QvStepColumns.h"
#include "qvModulator_GuiCommon.h"

#include <array>

// The step LFO's per-step rates, in the grid's columns. In rate mode 1 each step has a menu of note
// lengths ("Slave" follows the sequence speed, then "1/64" .. "4/1"), attached to "_slfo_m1_r" + k;
// in mode 2 a number box 0..1, attached to "_slfo_m2_r" + k, a rate multiplier around 1 at 0.5. Both
// sets exist all the time in the same cells; the row shows the set of the current mode. The page
// shifts, dims, randomizes and clears both sets whatever is shown, and the module presets keep both
// in the state tree "steprate": "rate_mode1_step" + k (the menu's item ID) then "rate_mode2_step" + k.
class QvStepLfo_StepRatePanel : public qvModulator_GuiCommon
{
public:
    QvStepLfo_StepRatePanel();
    ~QvStepLfo_StepRatePanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void comboBoxChanged (juce::ComboBox*) override;
    void sliderValueChanged (juce::Slider*) override;

    const juce::ValueTree& getState() override;
    void refreshColours() override;
    void layoutChildren() override;

    // Menus are attached before sliders, step by step; the menus hold their 26 items already, as
    // the framework's menu attachment maps the parameter over the items it finds.
    void attachRates (juce::AudioProcessorValueTreeState& state, const juce::String& menuPrefix,
                      const juce::String& sliderPrefix);
    // 0 shows the menus, 1 the number boxes.
    void setRateMode (int mode);
    void showActiveRange (int start, int size);
    void rotateSteps (bool toRight, int start, int size);
    // Randomize: the box takes x and the menu the item clamp(trunc(x x 25 + 1), 1, 26) (single
    // precision), so one draw sets both modes; clear: 0.5 and "Slave".
    void setStepRate (float x, bool randomize, int index);
    void loadState (juce::ValueTree tree);

    // The menu item of a randomize draw.
    static int menuItemForDraw (float x);

    // The menus' items, IDs 1 to 26 in this order.
    static const juce::StringArray stepRateNames;

    QvModule_CLAF_FlatMenu menuLook;
    QvModule_CLAF_NumbBoxSlider sliderLook;
    int rateMode = 0;
    std::array<juce::ComboBox, QvStepColumns::numSteps> rateMenus;
    std::array<juce::Slider, QvStepColumns::numSteps> rateSliders;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ComboBoxAttachment> menuAttachments;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> sliderAttachments;
    QvStepColumns::Cells cellBounds;
    juce::ValueTree rateTree;
    const juce::String treeType { "steprate" };

    using StateKey = QvStepColumns::StateKey;
    const StateKey mode1Key { "rate_mode1_step", 1.0f };
    const StateKey mode2Key { "rate_mode2_step", 0.5f };
    float rotateValues[64] {};
    int rotateIds[64] {};

private:
    void showRateMode();
    void writeState();
    juce::ValueTree buildDefaultState() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvStepLfo_StepRatePanel)
};
