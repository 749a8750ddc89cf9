#pragma once

#include "editor/QvCLAF_Base.h"

// Combo boxes of the modulator pages and their pop-up lists (the module preset menus too): a flat
// box with a thin outline and two small arrows, and a framed list whose items are fitted to the
// standard item height. The list's colours are this look's own, set by the page that owns it.
class QvModule_CLAF_FlatMenu : public QvCLAF_Base
{
public:
    QvModule_CLAF_FlatMenu() = default;

    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;

    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox& box) override;
    juce::Font getComboBoxFont (juce::ComboBox& box) override;
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;

    // The item font of a list row that high.
    static juce::Font popupItemFont (int itemHeight);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvModule_CLAF_FlatMenu)
};
