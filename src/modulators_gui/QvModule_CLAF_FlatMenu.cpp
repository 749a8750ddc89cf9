/*
 * Draws the modulator pages' combo boxes and pop-up lists, passing most of the work to the shared
 * menu drawing helpers. Item size and item drawing both derive their font from popupItemFont and
 * the same itemRowToFont ratio, so a row measured for the list is the row that gets painted.
 */
#include "QvModule_CLAF_FlatMenu.h"
#include "editor/QvMenuDrawing.h"

namespace
{
// Passed both when fitting the item font and when drawing an item, so the two stay in proportion.
constexpr float itemRowToFont = 1.2f;
}

void QvModule_CLAF_FlatMenu::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
    // The frame is the text colour made partly transparent, so it follows whatever text colour the
    // owning page sets.
    g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha ((juce::uint8) 0x66));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height), 1.0f);
}

juce::Font QvModule_CLAF_FlatMenu::popupItemFont (int itemHeight)
{
    // The starting height is 75 percent of the item height, truncated: a 24-pixel row asks for 18
    // before fitting.
    const juce::Font font ("Exo2 Medium", (float) (int) (0.75f * (float) itemHeight), juce::Font::bold);
    return QvMenuDrawing::fitItemFont (font, itemHeight, itemRowToFont);
}

void QvModule_CLAF_FlatMenu::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                                bool hasSubMenu, const juce::String& text,
                                                const juce::String& shortcutKeyText, const juce::Drawable* icon,
                                                const juce::Colour* textColour)
{
    QvMenuDrawing::drawItem (*this, g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu, text,
                             shortcutKeyText, icon, textColour, popupItemFont (area.getHeight()), itemRowToFont);
}

juce::Font QvModule_CLAF_FlatMenu::getPopupMenuFont()
{
    return juce::Font (17.0f);
}

void QvModule_CLAF_FlatMenu::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                                        int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    // The item font function is handed over so the ideal size is measured with the same font rule
    // that drawPopupMenuItem uses.
    QvMenuDrawing::idealItemSize (getPopupMenuFont(), &popupItemFont, text, isSeparator, standardMenuItemHeight, idealWidth,
                                  idealHeight);
}

void QvModule_CLAF_FlatMenu::drawComboBox (juce::Graphics& g, int width, int height, bool,
                                           int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox& box)
{
    QvMenuDrawing::drawComboBox (g, width, height, buttonX, buttonY, buttonW, buttonH, box, juce::ComboBox::textColourId);
}

juce::Font QvModule_CLAF_FlatMenu::getComboBoxFont (juce::ComboBox& box)
{
    // The height is 63 percent of the box height, rounded: a box 30 high gives 19.
    return pointHeightFont ("Bold", (float) juce::roundToInt (0.63f * (float) box.getHeight()));
}

void QvModule_CLAF_FlatMenu::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label is placed with the same font the box reports, so the text and its position agree.
    QvMenuDrawing::positionComboText (box, label, 0.2f, getComboBoxFont (box));
}
