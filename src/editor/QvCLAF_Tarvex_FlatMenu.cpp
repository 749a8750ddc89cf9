/*
 * Routes pop-up and combo drawing to the shared QvMenuDrawing helpers, using this look's own font
 * sizes and a row-to-font ratio of 1.2. popupItemFont serves both the drawing and the sizing of
 * items, so rows are measured with the same font rule they are painted with.
 */
#include "QvCLAF_Tarvex_FlatMenu.h"
#include "QvMenuDrawing.h"

namespace
{
constexpr float itemRowToFont = 1.2f;
}

void QvCLAF_Tarvex_FlatMenu::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    // A translucent black fill comes first, then the background colour; an opaque background
    // covers it completely.
    g.fillAll (juce::Colour (0x1e000000));
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
}

juce::Font QvCLAF_Tarvex_FlatMenu::popupItemFont (int itemHeight)
{
    // The starting size is 75% of the item height, truncated (22 gives 16), before fitItemFont
    // adapts it to the row ratio.
    const juce::Font font ("Bold", (float) (int) (0.75f * (float) itemHeight), juce::Font::bold);
    return QvMenuDrawing::fitItemFont (font, itemHeight, itemRowToFont);
}

void QvCLAF_Tarvex_FlatMenu::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                                bool hasSubMenu, const juce::String& text,
                                                const juce::String& shortcutKeyText, const juce::Drawable* icon,
                                                const juce::Colour* textColour)
{
    QvMenuDrawing::drawItem (*this, g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu, text,
                             shortcutKeyText, icon, textColour, popupItemFont (area.getHeight()), itemRowToFont);
}

juce::Font QvCLAF_Tarvex_FlatMenu::getPopupMenuFont()
{
    // This is the fixed base font handed to idealItemSize alongside popupItemFont.
    return juce::Font (17.0f);
}

void QvCLAF_Tarvex_FlatMenu::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                                        int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    // Passes popupItemFont itself rather than one font, so the helper gets the item-font rule for
    // any height.
    QvMenuDrawing::idealItemSize (getPopupMenuFont(), &popupItemFont, text, isSeparator, standardMenuItemHeight, idealWidth,
                                  idealHeight);
}

void QvCLAF_Tarvex_FlatMenu::drawComboBox (juce::Graphics& g, int width, int height, bool,
                                           int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox& box)
{
    QvMenuDrawing::drawComboBox (g, width, height, buttonX, buttonY, buttonW, buttonH, box);
}

juce::Font QvCLAF_Tarvex_FlatMenu::getComboBoxFont (juce::ComboBox& box)
{
    // The size is rounded to a whole number, so a 24-pixel box gives 14.
    return pointHeightFont ("Bold", (float) juce::roundToInt (0.6f * (float) box.getHeight()));
}

void QvCLAF_Tarvex_FlatMenu::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // 0.25 is the ratio this look passes to positionComboText; the main look passes 0.2.
    QvMenuDrawing::positionComboText (box, label, 0.25f, getComboBoxFont (box));
}
