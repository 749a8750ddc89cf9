#pragma once

#include "QvMPE_EnvPanel.h"
#include "QvMPE_PresetPanel.h"
#include "QvModulePresetHandler.h"
#include "QvModule_CLAF_FlatMenu.h"
#include "QvModule_CLAF_MPE_SyncButton.h"
#include "QvModule_CLAF_NumbBoxSlider.h"
#include "QvModule_CLAF_PushButton.h"

// The multi-point envelope's module presets (".qvmpe"): the envelope editor's points tree with the
// preset name, and in files also the loop speed, sync rate and sync state as they were (which no
// load reads back). Loading a file changes the points and the name; pasting changes the points only.
//
// The envelope page derives from this handler, which owns the page's controls and their looks, so
// that they exist before the page's own component does and outlive it.
class QvMPE_PresetMenuHandler : public QvModulePresetHandler
{
public:
    QvMPE_PresetMenuHandler();
    ~QvMPE_PresetMenuHandler() override;

    QvModule_CLAF_FlatMenu menuLook;
    QvModule_CLAF_PushButton pushButtonLook;
    QvModule_CLAF_MPE_SyncButton syncButtonLook;
    QvModule_CLAF_NumbBoxSlider numberBoxLook;
    QvMPE_EnvPanel envPanel;
    QvMPE_PresetPanel presetPanel;
    juce::ComboBox syncRateMenu;
    juce::Slider loopSpeedSlider;
    juce::TextButton syncButton;

protected:
    std::unique_ptr<juce::XmlElement> createPresetDocument (const juce::String& name, bool forFile) override;
    void applyPresetDocument (const juce::XmlElement& document) override;
    bool pasteKeepsName() const override { return true; }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvMPE_PresetMenuHandler)
};
