// Texts get the room they are drawn in: a pop-up menu item is as wide as its text in the font that
// draws it, in every menu look and in the real module preset menu.
#include "EditorViews.h"
#include "editor/QvCLAF_Tarvex_FlatMenu.h"
#include "modulators_gui/QvModule_CLAF_FlatMenu.h"
#include "modulators_gui/QvStepLfo_Main.h"
#include "support/LookRig.h"

namespace
{
using qvtest::EditorRig;
using qvtest::menuWindow;
using qvtest::pumpMessages;

constexpr juce::uint32 textRed = 0xffff0000;

bool isText (juce::Colour c) { return c.getRed() >= 128 && c.getRed() > c.getGreen() + 60 && c.getRed() > c.getBlue() + 60; }

// The columns holding a pixel of the kind in the rows given (all by default), first and last; (w, -1)
// when none does.
std::pair<int, int> columnsOf (const juce::Image& image, bool (*kind) (juce::Colour), int fromX, int toX, int fromY = 0,
                               int toY = -1)
{
    int first = image.getWidth(), last = -1;

    for (int y = fromY; y < (toY < 0 ? image.getHeight() : toY); ++y)
        for (int x = fromX; x < toX; ++x)
            if (kind (image.getPixelAt (x, y)))
            {
                first = juce::jmin (first, x);
                last = juce::jmax (last, x);
            }

    return { first, last };
}

// The menu texts of the editor's menus, the module preset menus' longest among them.
const char* const menuTexts[] = { "Paste From Clipboard", "Copy to Clipboard", "Save as...", "Initialize All Param Values",
                                  "Set Preset Folder Location" };
} // namespace

// Each menu look, at the item heights of the editor's menus at 100 % and 200 %: an item as wide as the
// look asks for shows its text at the width the drawing font gives it, not squeezed or cut.
TEST (MenuItemRoom, AnItemIsAsWideAsItsTextInTheDrawingFont)
{
    qvtest::ScopedMainLook defaultLook;
    QvCLAF_Tarvex_Main main;
    QvCLAF_Tarvex_FlatMenu flat;
    QvModule_CLAF_FlatMenu module;

    struct Look
    {
        const char* name;
        juce::LookAndFeel& look;
        juce::Font (*itemFont) (int);
    };

    const Look looks[] = { { "main", main, &QvCLAF_Tarvex_Main::popupItemFont },
                           { "flat", flat, &QvCLAF_Tarvex_FlatMenu::popupItemFont },
                           { "module", module, &QvModule_CLAF_FlatMenu::popupItemFont } };

    // The main menu's trunc (0.05 h) and the module menus' round (0.05 h) at 711 and 1422 pixels high.
    for (const auto standard : { 35, 36, 71 })
        for (const auto& l : looks)
            for (const auto* text : menuTexts)
            {
                SCOPED_TRACE (juce::String (l.name) + " " + juce::String (standard) + " \"" + text + "\"");
                int w = 0, h = 0;
                l.look.getIdealPopupMenuItemSize (text, false, standard, w, h);

                juce::Image image (juce::Image::ARGB, w, h, true);
                {
                    juce::Graphics g (image);
                    g.fillAll (juce::Colours::black);
                    l.look.setColour (juce::PopupMenu::textColourId, juce::Colour (textRed));
                    l.look.drawPopupMenuItem (g, { 0, 0, w, h }, false, true, false, false, false, text, {}, nullptr, nullptr);
                }

                // The same text in the same font on a line of its own, neither squeezed nor cut.
                const auto font = l.itemFont (h);
                juce::Image free (juce::Image::ARGB, juce::roundToInt (font.getStringWidthFloat (text)) + 2 * h, h, true);
                {
                    juce::Graphics g (free);
                    g.fillAll (juce::Colours::black);
                    g.setColour (juce::Colour (textRed));
                    g.setFont (font);
                    g.drawSingleLineText (text, h, juce::roundToInt (0.75f * (float) h));
                }

                const auto ink = columnsOf (image, isText, 0, w);
                const auto freeInk = columnsOf (free, isText, 0, free.getWidth());
                ASSERT_GE (ink.second, 0);
                EXPECT_NEAR (ink.second - ink.first, freeInk.second - freeInk.first, 1) << "in an item " << w << " wide";
                EXPECT_LT (ink.second, w - 1);
            }
}

// The step LFO page's preset menu in the editor at 100 % and 200 %: its items are as wide as the look's
// ideal width for its longest text, so the check above holds for the menu the user sees. With
// QV_PAGE_PNG_DIR set the menu windows are kept as pictures.
TEST_F (EditorRig, ModulePresetMenuItemsTakeTheLooksWidth)
{
    for (const auto scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        makeProcessor().scaleFactor = scale;
        auto& e = openEditor();
        qvtest::showOnDesktop (e);
        setParam ("m1_typ", 0.25f);
        auto& unit = *e.mainPanel->modSection->unitPanels[0];
        ASSERT_TRUE (qvtest::waitUntil ([&] { return unit.selectedPage == 1 && unit.getPage (1)->isVisible(); }));
        auto& page = dynamic_cast<QvStepLfo_Main&> (*unit.getPage (1));
        page.setPresetFolder (scratch.getFullPathName());

        page.controlPanel.menuButton->triggerClick();
        ASSERT_TRUE (qvtest::waitUntil ([&] { return menuWindow() != nullptr; }));
        auto* window = menuWindow();
        pumpMessages (100);

        std::vector<juce::Component*> items;

        for (auto* c : window->getChildren())
            if (juce::String (typeid (*c).name()).contains ("ItemComponent") && c->getHeight() > 10)
                items.push_back (c);

        ASSERT_FALSE (items.empty());
        int w = 0, h = 0;
        QvModule_CLAF_FlatMenu look;
        look.getIdealPopupMenuItemSize ("Paste From Clipboard", false, juce::roundToInt (0.05f * (float) e.getHeight()), w, h);

        for (auto* item : items)
        {
            EXPECT_GE (item->getWidth(), w);
            EXPECT_EQ (item->getHeight(), h);
        }

        qvtest::keepForReview (window->createComponentSnapshot (window->getLocalBounds()),
                               "module-preset-menu-" + juce::String (juce::roundToInt (scale * 100.0f)));

        qvtest::closeAllPopups();
        closeEditor();
    }
}
