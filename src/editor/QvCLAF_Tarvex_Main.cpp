/*
 * Implements the editor's main look. Buttons are square and toggle-coloured, with text in the
 * look's own colours. Alert windows get letter shortcuts, an icon with its character cut out, a
 * diagonal sheen and fixed fonts. Pop-up menus are framed and, like combo boxes, drawn through the
 * shared QvMenuDrawing helpers at a row-to-font ratio of 1.3. Tooltips fall back to the
 * framework's classic versions.
 */
#include "QvCLAF_Tarvex_Main.h"
#include "QvMenuDrawing.h"

namespace
{
// This is the ratio of item row to font height handed to the shared menu helpers; the flat look
// uses 1.2.
constexpr float itemRowToFont = 1.3f;
}

void QvCLAF_Tarvex_Main::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    g.setColour (button.findColour (button.getToggleState() ? juce::TextButton::buttonOnColourId
                                                            : juce::TextButton::buttonColourId));
    g.fillRect (button.getLocalBounds());
}

juce::Font QvCLAF_Tarvex_Main::buttonTextFont (int buttonHeight)
{
    // The font size is 70% of the button height, so a 20-pixel button asks for 14.
    return pointHeightFont ("Medium", 0.7f * (float) buttonHeight);
}

void QvCLAF_Tarvex_Main::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto font = buttonTextFont (button.getHeight());
    g.setFont (font);
    // The look's own text colours, not the button's: alert and menu buttons share the editor's scheme.
    g.setColour (findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                     : juce::TextButton::textColourOffId));

    const auto width = button.getWidth(), height = button.getHeight();
    // The vertical inset is 30% of the height, capped at 4 pixels.
    const auto yIndent = juce::jmin (4, button.proportionOfHeight (0.3f));
    const auto cornerSize = juce::jmin (width, height) / 2;
    const auto fontHeight = juce::roundToInt (font.getHeight() * 0.6f);
    // Each side inset is 2 plus half the smaller side divided by 4 when connected on that side, or
    // by 2 otherwise, and never more than 60% of the font height. For a 100 x 20 button, corner is
    // 10 and left is 2 + 5 = 7; a font 14 high caps at 8, so 7 stands.
    const auto leftIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const auto rightIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const auto textWidth = width - leftIndent - rightIndent;

    // Nothing is drawn when the insets leave no width.
    if (textWidth > 0)
        g.drawFittedText (button.getButtonText(), leftIndent, yIndent, textWidth, height - yIndent * 2,
                          juce::Justification::centred, 1);
}

juce::AlertWindow* QvCLAF_Tarvex_Main::createAlertWindow (const juce::String& title, const juce::String& message,
                                                          const juce::String& button1, const juce::String& button2,
                                                          const juce::String& button3, juce::MessageBoxIconType iconType,
                                                          int numButtons, juce::Component* associatedComponent)
{
    auto* alert = new juce::AlertWindow (title, message, iconType, associatedComponent);
    // Transparent button fills inside the alert make this look's drawButtonBackground, which looks
    // the colours up through the button's parents, paint nothing visible there.
    alert->setColour (juce::TextButton::buttonColourId, juce::Colour (0x00000000));
    alert->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x00000000));

    // A single button answers both Escape and Return and returns 0.
    if (numButtons == 1)
    {
        alert->addButton (button1, 0, juce::KeyPress (juce::KeyPress::escapeKey), juce::KeyPress (juce::KeyPress::returnKey));
        return alert;
    }

    // The shortcuts are the lowercased first letters. When both buttons start with the same
    // letter, the second loses its shortcut so one key cannot trigger two buttons.
    const juce::KeyPress shortcut1 ((int) juce::CharacterFunctions::toLowerCase (button1[0]), 0, 0);
    juce::KeyPress shortcut2 ((int) juce::CharacterFunctions::toLowerCase (button2[0]), 0, 0);

    if (shortcut1 == shortcut2)
        shortcut2 = juce::KeyPress();

    if (numButtons == 2)
    {
        // Return picks the first button (result 1) and Escape the second (result 0).
        alert->addButton (button1, 1, juce::KeyPress (juce::KeyPress::returnKey), shortcut1);
        alert->addButton (button2, 0, juce::KeyPress (juce::KeyPress::escapeKey), shortcut2);
    }
    else if (numButtons == 3)
    {
        // With three buttons, Escape maps to the third (result 0); the first two return 1 and 2
        // and answer only their letter keys.
        alert->addButton (button1, 1, shortcut1);
        alert->addButton (button2, 2, shortcut2);
        alert->addButton (button3, 0, juce::KeyPress (juce::KeyPress::escapeKey));
    }

    // Counts other than 1, 2 or 3 return the window with no buttons added.
    return alert;
}

void QvCLAF_Tarvex_Main::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                                       juce::TextLayout& textLayout)
{
    // Translucent black covers the whole box before the icon and text are drawn.
    g.fillAll (juce::Colour (0xaa000000));

    // The icon is at most 130 pixels. When extra components or more than two buttons take room, it
    // is also no taller than the message area plus 50.
    auto iconSize = juce::jmin (130, alert.getHeight() + 20);

    if (alert.containsAnyExtraComponents() || alert.getNumButtons() > 2)
        iconSize = juce::jmin (iconSize, textArea.getHeight() + 50);

    // The origin is shifted up and left by a tenth of the size, so the icon runs past the top-left
    // corner; size 130 starts at (-13, -13).
    const juce::Rectangle<int> iconRect (iconSize / -10, iconSize / -10, iconSize, iconSize);
    auto textBounds = textArea;

    if (alert.getAlertType() != juce::MessageBoxIconType::NoIcon)
    {
        juce::Path icon;
        juce::uint32 colour;
        char character;

        if (alert.getAlertType() == juce::MessageBoxIconType::WarningIcon)
        {
            icon.addTriangle ((float) iconRect.getX() + (float) iconRect.getWidth() * 0.5f, (float) iconRect.getY(),
                              (float) iconRect.getRight(), (float) iconRect.getBottom(),
                              (float) iconRect.getX(), (float) iconRect.getBottom());
            // The triangle's corners are rounded with a 5-pixel radius.
            icon = icon.createPathWithRoundedCorners (5.0f);
            colour = 0x55ff5555;
            character = '!';
        }
        else
        {
            icon.addEllipse (iconRect.toFloat());
            const auto isInfo = alert.getAlertType() == juce::MessageBoxIconType::InfoIcon;
            colour = isInfo ? 0x605555ff : 0x40b69900;
            character = isInfo ? 'i' : '?';
        }

        // The character is cut out of the icon shape.
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText ({ (float) iconRect.getHeight() * 0.9f, juce::Font::bold },
                              juce::String::charToString ((juce::juce_wchar) (juce::uint8) character),
                              (float) iconRect.getX(), (float) iconRect.getY(),
                              (float) iconRect.getWidth(), (float) iconRect.getHeight(),
                              juce::Justification::centred, false);
        // The glyph outline is added to the shape, and even-odd filling then leaves the character
        // as a hole where it overlaps the icon.
        glyphs.createPath (icon);
        icon.setUsingNonZeroWinding (false);

        g.setColour (juce::Colour (colour));
        g.fillPath (icon);

        // With an icon, the text starts 80 pixels further right and loses that much width.
        textBounds = { textArea.getX() + 80, textArea.getY(), textArea.getWidth() - 80, textArea.getHeight() };
    }

    g.setColour (alert.findColour (juce::AlertWindow::textColourId));
    textLayout.draw (g, textBounds.toFloat());

    g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
    g.drawRect (0, 0, alert.getWidth(), alert.getHeight(), 2);

    const auto w = (float) alert.getWidth(), h = (float) alert.getHeight();
    // A quadrilateral runs from the top-left corner across 55% of the top edge, down to 10% of the
    // bottom edge, and is filled with faint white.
    juce::Path sheen;
    sheen.startNewSubPath (0.0f, 0.0f);
    sheen.lineTo (0.55f * w, 0.0f);
    sheen.lineTo (0.1f * w, h);
    sheen.lineTo (0.0f, h);
    sheen.closeSubPath();
    g.setColour (juce::Colour (0x17ffffff));
    g.fillPath (sheen);
}

int QvCLAF_Tarvex_Main::getAlertBoxWindowFlags()
{
    // Alert windows appear on the taskbar and cast a drop shadow.
    return juce::ComponentPeer::windowAppearsOnTaskbar | juce::ComponentPeer::windowHasDropShadow;
}

// The alert button height and fonts are fixed sizes, independent of the alert's dimensions.
int QvCLAF_Tarvex_Main::getAlertWindowButtonHeight() { return 28; }
juce::Font QvCLAF_Tarvex_Main::getAlertWindowTitleFont() { return pointHeightFont ("Bold", 16.24f); }
juce::Font QvCLAF_Tarvex_Main::getAlertWindowMessageFont() { return pointHeightFont ("Bold", 15.96f); }
juce::Font QvCLAF_Tarvex_Main::getAlertWindowFont() { return pointHeightFont ("Bold", 11.2f); }

void QvCLAF_Tarvex_Main::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
    g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha ((juce::uint8) 0x99));
    // A 1-pixel frame in the menu text colour at alpha 0x99 outlines the menu; the flat look draws
    // none.
    g.drawRect (0, 0, width, height, 1);
}

juce::Font QvCLAF_Tarvex_Main::popupItemFont (int itemHeight)
{
    // The starting size is 55% of the item height, truncated, before fitItemFont adapts it to the
    // row ratio of 1.3.
    const juce::Font font ("Medium", (float) (int) (0.55f * (float) itemHeight), juce::Font::bold);
    return QvMenuDrawing::fitItemFont (font, itemHeight, itemRowToFont);
}

void QvCLAF_Tarvex_Main::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                            bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                                            const juce::Drawable* icon, const juce::Colour* textColour)
{
    QvMenuDrawing::drawItem (*this, g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu, text,
                             shortcutKeyText, icon, textColour, popupItemFont (area.getHeight()), itemRowToFont);
}

juce::Font QvCLAF_Tarvex_Main::getPopupMenuFont()
{
    return juce::Font (17.0f);
}

void QvCLAF_Tarvex_Main::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                                    int& idealWidth, int& idealHeight)
{
    QvMenuDrawing::idealItemSize (getPopupMenuFont(), &popupItemFont, text, isSeparator, standardMenuItemHeight, idealWidth,
                                  idealHeight);
}

void QvCLAF_Tarvex_Main::drawComboBox (juce::Graphics& g, int width, int height, bool,
                                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox& box)
{
    QvMenuDrawing::drawComboBox (g, width, height, buttonX, buttonY, buttonW, buttonH, box);
}

juce::Font QvCLAF_Tarvex_Main::getComboBoxFont (juce::ComboBox& box)
{
    // The size is 63% of the box height, rounded to a whole number.
    return pointHeightFont ("Bold", (float) juce::roundToInt (0.63f * (float) box.getHeight()));
}

void QvCLAF_Tarvex_Main::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // 0.2 is the ratio passed to positionComboText; the flat look passes 0.25.
    QvMenuDrawing::positionComboText (box, label, 0.2f, getComboBoxFont (box));
}

juce::Rectangle<int> QvCLAF_Tarvex_Main::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                           juce::Rectangle<int> parentArea)
{
    // The qualified call runs LookAndFeel_V2's version directly, bypassing any override in the
    // classes between it and this one.
    return juce::LookAndFeel_V2::getTooltipBounds (tipText, screenPos, parentArea);
}

void QvCLAF_Tarvex_Main::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    juce::LookAndFeel_V2::drawTooltip (g, text, width, height);
}
