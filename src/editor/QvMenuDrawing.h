#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Pop-up menu and combo-box drawing shared by the editor's main look and the flat menu look, which
// differ only in the item font and the combo text width.
namespace QvMenuDrawing
{
// The item font limited to the height of an item's text row divided by rowToFontRatio.
juce::Font fitItemFont (juce::Font itemFont, int itemHeight, float rowToFontRatio);

// One menu row, drawn with the item font fitted by fitItemFont; colours come
// from the look's own colour table, since a menu item is drawn without its component.
void drawItem (juce::LookAndFeel& look, juce::Graphics& g, const juce::Rectangle<int>& area,
               bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
               const juce::String& text, const juce::String& shortcutKeyText,
               const juce::Drawable* icon, const juce::Colour* textColour,
               juce::Font itemFont, float rowToFontRatio);

// The size of a menu row: the standard item height (without one, 1.3 times the look's popup font) and a
// width that holds the text in the font drawItem draws it with at that height, itemFont (height).
void idealItemSize (juce::Font popupFont, juce::Font (*itemFont) (int itemHeight), const juce::String& text,
                    bool isSeparator, int standardItemHeight, int& idealWidth, int& idealHeight);

// Background, outline and the up/down arrow pair of a combo box, the arrows in the box's colour of
// arrowColourId; the pressed state is not shown.
void drawComboBox (juce::Graphics& g, int width, int height,
                   int arrowX, int arrowY, int arrowW, int arrowH, juce::ComboBox& box,
                   int arrowColourId = juce::ComboBox::arrowColourId);

// The text label spans the box less arrowShare of its width at the right.
void positionComboText (juce::ComboBox& box, juce::Label& label, float arrowShare, const juce::Font& font);
} // namespace QvMenuDrawing
