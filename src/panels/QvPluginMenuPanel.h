#pragma once

#include "editor/QvCLAF_MenuButton.h"
#include "editor/QvCLAF_ModExpButton.h"
#include "editor/QvTarvex_GuiCommon.h"

#include <array>

// The strip across the top of the window: the version, the main menu, the preset menu with the
// current preset's name, the two arrows that step through the preset folder, save, save as, undo and
// redo, and the "Mod Dep Exp" toggle. The buttons do nothing here: each reports its click to the
// editor's listener, which acts on the button's componentID. Only the toggle acts itself: it sets the
// processor's exponential modulation-depth flag. The strip keeps the palette's own colours whatever
// base colour the user picks. Message thread only.
class QvPluginMenuPanel : public QvTarvex_GuiCommon
{
public:
    QvPluginMenuPanel (juce::Button::Listener* buttonListener, juce::Value presetName);
    ~QvPluginMenuPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void valueChanged (juce::Value& value) override;

    // Shows the flag without acting on it.
    void setModDepExpState (bool on);

private:
    QvCLAF_MenuButton menuLook;
    QvCLAF_ModExpButton toggleLook;

    void toggleClicked();

public:
    // Version, "Menu", "Preset", previous, next, "Save", "Save As", in their order along the strip.
    std::array<juce::TextButton, 7> topButtons;
    // "Undo", "Redo".
    std::array<juce::TextButton, 2> undoButtons;
    juce::TextButton modDepExpToggle;

    // As last computed by resized, in the order of the children above.
    std::array<juce::Rectangle<int>, 7> topAreas;
    std::array<juce::Rectangle<int>, 2> undoAreas;
    juce::Rectangle<int> toggleArea;

private:
    juce::Value presetNameValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvPluginMenuPanel)
};
