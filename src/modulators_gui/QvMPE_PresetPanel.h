#pragma once

#include "QvModule_CLAF_MPE_PresetButton.h"
#include "qvModulator_GuiCommon.h"

// The envelope page's preset strip: "<" (previous preset), the preset-name button that opens the
// module preset menu, and ">" (next preset). The page listens to the three buttons; the strip only
// shows the preset name, whenever the name it refers to changes to a text that is not empty.
class QvMPE_PresetPanel : public qvModulator_GuiCommon
{
public:
    QvMPE_PresetPanel();
    ~QvMPE_PresetPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void layoutChildren() override;
    void valueChanged (juce::Value& value) override;

    QvModule_CLAF_MPE_PresetButton presetButtonLook;
    juce::TextButton presetButtons[3];   // "<", ">", "Preset"
    juce::Rectangle<int> buttonAreas[3];
    juce::Value nameValue;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvMPE_PresetPanel)
};
