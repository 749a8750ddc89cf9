#include "editor/QvCLAF_Tarvex_FlatMenu.h"
#include "editor/QvCLAF_Tarvex_Main.h"
#include "support/LookRig.h"
#include <gtest/gtest.h>

namespace
{
TEST (QvMenuLooks, SeparatorSizes)
{
    QvCLAF_Tarvex_Main main;
    QvCLAF_Tarvex_FlatMenu flat;
    const std::pair<int, int> cases[] = { { 25, 2 }, { 0, 10 }, { -3, 10 }, { 9, 0 }, { 40, 4 } };

    for (auto* look : { (juce::LookAndFeel*) &main, (juce::LookAndFeel*) &flat })
        for (const auto& [standard, height] : cases)
        {
            int w = -1, h = -1;
            look->getIdealPopupMenuItemSize ("", true, standard, w, h);
            EXPECT_EQ (w, 50) << standard;
            EXPECT_EQ (h, height) << standard;
        }
}

TEST (QvMenuLooks, ItemSizes)
{
    qvtest::ScopedMainLook defaultLook;
    QvCLAF_Tarvex_Main main;
    QvCLAF_Tarvex_FlatMenu flat;

    const std::pair<juce::LookAndFeel*, juce::Font (*) (int)> looks[] = { { &main, &QvCLAF_Tarvex_Main::popupItemFont },
                                                                         { &flat, &QvCLAF_Tarvex_FlatMenu::popupItemFont } };

    // Without a standard height an item is round (17 * 1.3) = 22 high. The width holds the text in the
    // font the item is drawn with at its height, and twice the height for the tick column and margins.
    for (const auto& [look, itemFont] : looks)
        for (const auto& [standard, height] : { std::pair { 0, 22 }, { 30, 30 }, { 18, 18 }, { 12, 12 } })
        {
            int w = 0, h = 0;
            look->getIdealPopupMenuItemSize ("Save as...", false, standard, w, h);
            EXPECT_EQ (h, height) << standard;
            EXPECT_EQ (w, (int) std::ceil (itemFont (height).getStringWidthFloat ("Save as...")) + 2 * height) << standard;
        }

    EXPECT_EQ (main.getPopupMenuFont().getHeight(), 17.0f);
    EXPECT_EQ (main.getPopupMenuFont().getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
    EXPECT_FALSE (main.getPopupMenuFont().isBold());
    EXPECT_EQ (flat.getPopupMenuFont().getHeight(), 17.0f);
}

TEST (QvMenuLooks, PopupItemFonts)
{
    struct Case
    {
        int itemHeight;
        float mainHeight;
        float flatHeight;
    };

    // 30 high: Main trunc (16.5) = 16 under its limit 28 / 1.3; Flat trunc (22.5) = 22 under 28 / 1.2.
    const Case cases[] = {
        { 30, 16.0f, 22.0f },
        { 4, 2.0f / 1.3f, 2.0f / 1.2f }, // limited by the two-pixel text row
        { 100, 55.0f, 75.0f },
    };

    for (const auto& c : cases)
    {
        const auto mainFont = QvCLAF_Tarvex_Main::popupItemFont (c.itemHeight);
        const auto flatFont = QvCLAF_Tarvex_FlatMenu::popupItemFont (c.itemHeight);
        EXPECT_FLOAT_EQ (mainFont.getHeight(), c.mainHeight) << c.itemHeight;
        EXPECT_FLOAT_EQ (flatFont.getHeight(), c.flatHeight) << c.itemHeight;
        EXPECT_EQ (mainFont.getTypefaceName(), "Medium");
        EXPECT_EQ (flatFont.getTypefaceName(), "Bold");
        EXPECT_TRUE (mainFont.isBold());
    }
}

TEST (QvMenuLooks, ComboTextPositionsAndFonts)
{
    qvtest::ScopedMainLook defaultLook;
    QvCLAF_Tarvex_Main main;
    QvCLAF_Tarvex_FlatMenu flat;

    struct Case
    {
        juce::LookAndFeel* look;
        int width, height;
        juce::Rectangle<int> label;
        float points;
    };

    const Case cases[] = {
        { &main, 100, 20, { 1, 2, 80, 19 }, 13.0f }, // round (12.6)
        { &flat, 100, 20, { 1, 2, 75, 19 }, 12.0f },
        { &main, 68, 25, { 1, 2, 54, 24 }, 16.0f },  // 68 - round (13.6), 25 - round (0.75)
        { &flat, 68, 25, { 1, 2, 51, 24 }, 15.0f },
    };

    for (const auto& c : cases)
    {
        juce::ComboBox box;
        box.setLookAndFeel (c.look);
        box.setSize (c.width, c.height);

        juce::Label label;
        c.look->positionComboBoxText (box, label);
        EXPECT_EQ (label.getBounds(), c.label) << c.width << "x" << c.height;
        EXPECT_EQ (label.getJustificationType(), juce::Justification::centredLeft);
        EXPECT_FLOAT_EQ (label.getMinimumHorizontalScale(), 0.1f);
        EXPECT_EQ (label.getFont().getTypefaceName(), "Bold");
        EXPECT_NEAR (label.getFont().getHeightInPoints(), c.points, 1.0e-3f);
        box.setLookAndFeel (nullptr);
    }
}

TEST (QvMenuLooks, AlertFontsAndConstants)
{
    qvtest::ScopedMainLook defaultLook;
    QvCLAF_Tarvex_Main main;

    EXPECT_EQ (main.getAlertBoxWindowFlags(), 257);
    EXPECT_EQ (main.getAlertWindowButtonHeight(), 28);

    const std::pair<juce::Font, float> fonts[] = {
        { main.getAlertWindowTitleFont(), 16.24f },
        { main.getAlertWindowMessageFont(), 15.96f },
        { main.getAlertWindowFont(), 11.2f },
    };

    for (const auto& [font, points] : fonts)
    {
        EXPECT_EQ (font.getTypefaceName(), "Bold");
        EXPECT_NEAR (font.getHeightInPoints(), points, 1.0e-3f);
    }

    EXPECT_NEAR (QvCLAF_Tarvex_Main::buttonTextFont (20).getHeightInPoints(), 14.0f, 1.0e-3f);
    EXPECT_EQ (QvCLAF_Tarvex_Main::buttonTextFont (20).getTypefaceName(), "Medium");
}

TEST (QvMenuLooks, AlertButtonResultsAndShortcuts)
{
    qvtest::ScopedMainLook defaultLook;
    QvCLAF_Tarvex_Main main;

    struct ButtonCase
    {
        const char* name;
        int result;
        std::vector<juce::KeyPress> keys;
        std::vector<juce::KeyPress> notKeys;
    };

    struct Case
    {
        std::vector<const char*> names;
        std::vector<ButtonCase> buttons;
    };

    const juce::KeyPress escape (juce::KeyPress::escapeKey), enter (juce::KeyPress::returnKey);
    const auto letter = [] (char c) { return juce::KeyPress ((int) c, 0, 0); };

    const Case cases[] = {
        { { "OK" }, { { "OK", 0, { escape, enter }, { letter ('o') } } } },
        { { "OK", "Cancel" }, { { "OK", 1, { enter, letter ('o') }, { escape } }, { "Cancel", 0, { escape, letter ('c') }, {} } } },
        // The same first letter in another case: the shortcut stays with the first button only.
        { { "Save", "skip" }, { { "Save", 1, { enter, letter ('s') }, {} }, { "skip", 0, { escape }, { letter ('s') } } } },
        { { "Yes", "No", "Cancel" },
          { { "Yes", 1, { letter ('y') }, { enter } }, { "No", 2, { letter ('n') }, {} }, { "Cancel", 0, { escape }, { letter ('c') } } } },
        { { "Keep", "keep too", "Cancel" },
          { { "Keep", 1, { letter ('k') }, {} }, { "keep too", 2, {}, { letter ('k') } }, { "Cancel", 0, { escape }, {} } } },
    };

    for (const auto& c : cases)
    {
        const juce::String b1 = c.names.size() > 0 ? c.names[0] : "";
        const juce::String b2 = c.names.size() > 1 ? c.names[1] : "";
        const juce::String b3 = c.names.size() > 2 ? c.names[2] : "";

        std::unique_ptr<juce::AlertWindow> alert (main.createAlertWindow ("", "message", b1, b2, b3,
                                                                          juce::MessageBoxIconType::QuestionIcon,
                                                                          (int) c.names.size(), nullptr));
        ASSERT_NE (alert, nullptr);
        EXPECT_EQ (alert->getAlertType(), juce::MessageBoxIconType::QuestionIcon);
        EXPECT_EQ (alert->findColour (juce::TextButton::buttonColourId).getARGB(), 0u);
        EXPECT_EQ (alert->findColour (juce::TextButton::buttonOnColourId).getARGB(), 0u);
        ASSERT_EQ (alert->getNumButtons(), (int) c.buttons.size());

        std::vector<juce::TextButton*> buttons;

        for (auto* child : alert->getChildren())
            if (auto* b = dynamic_cast<juce::TextButton*> (child))
                buttons.push_back (b);

        ASSERT_EQ (buttons.size(), c.buttons.size());

        for (size_t i = 0; i < c.buttons.size(); ++i)
        {
            const auto& expected = c.buttons[i];
            auto* button = buttons[i];
            EXPECT_EQ (button->getButtonText(), expected.name);
            EXPECT_EQ (button->getCommandID(), expected.result) << expected.name;

            for (const auto& key : expected.keys)
                EXPECT_TRUE (button->isRegisteredForShortcut (key)) << expected.name << " " << key.getTextDescription();

            for (const auto& key : expected.notKeys)
                EXPECT_FALSE (button->isRegisteredForShortcut (key)) << expected.name << " " << key.getTextDescription();
        }
    }

    std::unique_ptr<juce::AlertWindow> none (main.createAlertWindow ("", "", "a", "b", "c", juce::MessageBoxIconType::NoIcon, 0, nullptr));
    EXPECT_EQ (none->getNumButtons(), 0);
}

// Fills the row of a menu item and reads the pixel in its middle, away from any text.
juce::Colour itemFill (juce::LookAndFeel& look, bool isActive, bool isHighlighted)
{
    juce::Image image (juce::Image::ARGB, 200, 30, true);
    juce::Graphics g (image);
    look.drawPopupMenuItem (g, { 0, 0, 200, 30 }, false, isActive, isHighlighted, false, false, "", "", nullptr, nullptr);
    return image.getPixelAt (100, 15);
}

TEST (QvMenuLooks, HighlightFillsOnlyActiveItems)
{
    QvCLAF_Tarvex_Main main;
    QvCLAF_Tarvex_FlatMenu flat;

    for (auto* look : { (juce::LookAndFeel*) &main, (juce::LookAndFeel*) &flat })
    {
        look->setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff9f9f9f));
        EXPECT_EQ (itemFill (*look, true, true).getARGB(), 0xff9f9f9fu);
        EXPECT_EQ (itemFill (*look, false, true).getAlpha(), 0);
        EXPECT_EQ (itemFill (*look, true, false).getAlpha(), 0);
    }
}

TEST (QvMenuLooks, SeparatorLineAndMenuBackgrounds)
{
    QvCLAF_Tarvex_Main main;
    QvCLAF_Tarvex_FlatMenu flat;

    for (auto* look : { (juce::LookAndFeel*) &main, (juce::LookAndFeel*) &flat })
    {
        look->setColour (juce::PopupMenu::textColourId, juce::Colour (0xffaaaaaa));
        look->setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff101010));

        // An 11-pixel separator: one line at row 5 (11 / 2 - 0.5), 5 pixels in from each side.
        juce::Image image (juce::Image::ARGB, 100, 11, true);
        {
            juce::Graphics g (image);
            look->drawPopupMenuItem (g, { 0, 0, 100, 11 }, true, true, false, false, false, "", "", nullptr, nullptr);
        }
        EXPECT_TRUE (qvtest::isNear (image.getPixelAt (50, 5), juce::Colour (0x4caaaaaa), 4));
        EXPECT_EQ (image.getPixelAt (50, 4).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (50, 6).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (4, 5).getAlpha(), 0);
        EXPECT_NE (image.getPixelAt (5, 5).getAlpha(), 0);
    }

    juce::Image mainBackground (juce::Image::ARGB, 40, 30, true), flatBackground (juce::Image::ARGB, 40, 30, true);
    {
        juce::Graphics g (mainBackground);
        main.drawPopupMenuBackground (g, 40, 30);
    }
    {
        juce::Graphics g (flatBackground);
        flat.drawPopupMenuBackground (g, 40, 30);
    }

    // Main: an outline in the text colour at alpha 0x99 over the background; Flat: no outline.
    EXPECT_TRUE (qvtest::isNear (mainBackground.getPixelAt (0, 15), juce::Colour (0xff101010).overlaidWith (juce::Colour (0x99aaaaaa))));
    EXPECT_EQ (mainBackground.getPixelAt (20, 15).getARGB(), 0xff101010u);
    EXPECT_EQ (flatBackground.getPixelAt (0, 15).getARGB(), 0xff101010u);
}

TEST (QvMenuLooks, ComboBoxArrowsDimWhenDisabled)
{
    QvCLAF_Tarvex_Main main;
    juce::ComboBox box;
    box.setSize (100, 20);
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff202020));
    box.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff606060));
    box.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xffffffff));

    const auto arrowPixel = [&] (bool enabled)
    {
        box.setEnabled (enabled);
        juce::Image image (juce::Image::ARGB, 100, 20, true);
        juce::Graphics g (image);
        // Arrow button 20 x 20 at the right: the upper triangle covers (90, 7) fully.
        main.drawComboBox (g, 100, 20, false, 80, 0, 20, 20, box);
        return std::make_pair (image.getPixelAt (90, 7), image.getPixelAt (50, 10));
    };

    const auto [enabledArrow, enabledBody] = arrowPixel (true);
    const auto [disabledArrow, disabledBody] = arrowPixel (false);

    EXPECT_TRUE (qvtest::isNear (enabledArrow, juce::Colour (0xff202020).interpolatedWith (juce::Colours::white, 0.6f), 3));
    EXPECT_TRUE (qvtest::isNear (disabledArrow, juce::Colour (0xff202020).interpolatedWith (juce::Colours::white, 0.3f), 3));
    EXPECT_EQ (enabledBody.getARGB(), 0xff202020u);
    EXPECT_EQ (disabledBody.getARGB(), 0xff202020u);
}
} // namespace
