/*
 * Draws pop-up menu items and combo boxes, with the item font capped to the row height by a ratio
 * the calling look passes in. drawItem lays a row out as highlight, then an icon or tick column,
 * text and a right-aligned shortcut, with any sub-menu arrow taken from the right edge;
 * idealItemSize gives the matching sizes.
 */
#include "QvMenuDrawing.h"

namespace QvMenuDrawing
{
juce::Font fitItemFont (juce::Font itemFont, int itemHeight, float rowToFontRatio)
{
    // The text row is the item less one pixel all round.
    const auto maxFontHeight = (float) juce::jmax (0, itemHeight - 2) / rowToFontRatio;

    // Example: item height 24 and ratio 1.3 cap the font at 22 / 1.3, about 16.9; a smaller font
    // is kept.
    if (itemFont.getHeight() > maxFontHeight)
        itemFont.setHeight (maxFontHeight);

    return itemFont;
}

void drawItem (juce::LookAndFeel& look, juce::Graphics& g, const juce::Rectangle<int>& area,
               bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
               const juce::String& text, const juce::String& shortcutKeyText,
               const juce::Drawable* icon, const juce::Colour* textColour,
               juce::Font itemFont, float rowToFontRatio)
{
    if (isSeparator)
    {
        auto r = area.reduced (5, 0);
        // The separator is one pixel high, about halfway down, in the text colour at about 30%
        // opacity.
        r.removeFromTop (juce::jmin (r.getHeight(), juce::roundToInt ((float) r.getHeight() * 0.5f - 0.5f)));
        g.setColour (look.findColour (juce::PopupMenu::textColourId).withAlpha ((juce::uint8) 0x4c));
        g.fillRect (r.removeFromTop (1));
        return;
    }

    const auto colour = textColour != nullptr ? *textColour : look.findColour (juce::PopupMenu::textColourId);
    auto r = area.reduced (1);

    // Only an active item shows the highlight; an inactive one is drawn at half its text alpha.
    if (isHighlighted && isActive)
    {
        g.setColour (look.findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        g.setColour (look.findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (colour.withMultipliedAlpha (isActive ? 1.0f : 0.5f));
    }

    r.reduce (juce::jmin (5, area.getWidth() / 20), 0);

    // Worked out from the row rather than the font, so the icon column's width does not depend on
    // the font passed in.
    const auto maxFontHeight = (float) r.getHeight() / rowToFontRatio;
    itemFont = fitItemFont (itemFont, area.getHeight(), rowToFontRatio);
    g.setFont (itemFont);

    const auto iconArea = r.removeFromLeft (juce::roundToInt (maxFontHeight)).toFloat();

    if (icon != nullptr)
    {
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
    }
    else if (isTicked)
    {
        // A tick is drawn only when there is no icon, scaled into the column less a fifth of its
        // width on each side.
        const auto tick = look.getTickShape (1.0f);
        g.fillPath (tick, tick.getTransformToScaleToFit (iconArea.reduced (iconArea.getWidth() / 5.0f, 0.0f), true));
    }

    if (hasSubMenu)
    {
        const auto arrowH = 0.6f * look.getPopupMenuFont().getAscent();
        // The arrow takes a strip arrowH wide off the right of the text area, so the text stops
        // before it.
        const auto x = (float) r.removeFromRight ((int) arrowH).getX();
        const auto halfH = (float) r.getCentreY();

        juce::Path arrow;
        arrow.startNewSubPath (x, halfH - arrowH * 0.5f);
        arrow.lineTo (x + arrowH * 0.6f, halfH);
        arrow.lineTo (x, halfH + arrowH * 0.5f);
        g.strokePath (arrow, juce::PathStrokeType (2.0f));
    }

    // The shortcut is drawn right-aligned in the same area as the text, at three quarters of its
    // height.
    r.removeFromRight (3);
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        auto shortcutFont = itemFont;
        shortcutFont.setHeight (itemFont.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale (0.95f);
        g.setFont (shortcutFont);
        g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}

void idealItemSize (juce::Font popupFont, juce::Font (*itemFont) (int itemHeight), const juce::String& text,
                    bool isSeparator, int standardItemHeight, int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = 50;
        // Separators are 50 wide and a tenth of the standard height, or 10 when none is set.
        idealHeight = standardItemHeight > 0 ? standardItemHeight / 10 : 10;
        return;
    }

    idealHeight = standardItemHeight > 0 ? standardItemHeight : juce::roundToInt (popupFont.getHeight() * 1.3f);
    // Example: height 20 and text 80.3 wide in the look's font for that height give a width of 81
    // + 40 = 121.
    idealWidth = (int) std::ceil (itemFont (idealHeight).getStringWidthFloat (text)) + 2 * idealHeight;
}

void drawComboBox (juce::Graphics& g, int width, int height,
                   int arrowX, int arrowY, int arrowW, int arrowH, juce::ComboBox& box, int arrowColourId)
{
    const juce::Rectangle<float> bounds (0.0f, 0.0f, (float) width, (float) height);

    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (bounds, 1.0f);
    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRect (bounds, 1.0f);

    const auto bx = (float) arrowX, by = (float) arrowY, bw = (float) arrowW, bh = (float) arrowH;

    juce::Path arrows;
    arrows.addTriangle (bx + 0.5f * bw, by + 0.24999999f * bh,
                        bx + 0.7f * bw, by + 0.45f * bh,
                        bx + 0.3f * bw, by + 0.45f * bh);
    arrows.addTriangle (bx + 0.5f * bw, by + 0.75f * bh,
                        bx + 0.7f * bw, by + 0.55f * bh,
                        bx + 0.3f * bw, by + 0.55f * bh);

    // The arrows are filled at 60% alpha, or 30% when the box is disabled.
    g.setColour (box.findColour (arrowColourId).withMultipliedAlpha (box.isEnabled() ? 0.6f : 0.3f));
    g.fillPath (arrows);
}

void positionComboText (juce::ComboBox& box, juce::Label& label, float arrowShare, const juce::Font& font)
{
    const auto w = box.getWidth(), h = box.getHeight();
    // The label leaves arrowShare of the width free on the right for the arrows and may squeeze
    // text to a tenth of its width.
    label.setBounds (1, 2, w - juce::roundToInt (arrowShare * (float) w), h - juce::roundToInt (0.03f * (float) h));
    label.setFont (font);
    label.setJustificationType (juce::Justification::centredLeft);
    label.setMinimumHorizontalScale (0.1f);
}
} // namespace QvMenuDrawing
