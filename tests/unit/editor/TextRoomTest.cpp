// Texts get the room they are drawn in: every number box's widest text stays clear of its brackets at
// 100 % and 200 %, and a pop-up menu item is as wide as its text in the font that draws it, in every
// menu look and in the real module preset menu.
#include "EditorViews.h"
#include "editor/QvCLAF_Tarvex_FlatMenu.h"
#include "editor/QvTarvex_CLAF_NumbBoxSlider.h"
#include "modulators_gui/QvModule_CLAF_FlatMenu.h"
#include "modulators_gui/QvModule_CLAF_NumbBoxSlider.h"
#include "modulators_gui/QvStepLfo_Main.h"
#include "support/LookRig.h"

#include <map>

namespace
{
using qvtest::EditorRig;
using qvtest::menuWindow;

constexpr juce::uint32 textRed = 0xffff0000, bracketBlue = 0xff0000ff;

bool isText (juce::Colour c) { return c.getRed() >= 128 && c.getRed() > c.getGreen() + 60 && c.getRed() > c.getBlue() + 60; }
bool isBracket (juce::Colour c) { return c.getBlue() >= 128 && c.getBlue() > c.getRed() + 60; }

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

// The text a number box shows at a value, as its look writes it; empty for a slider of another look.
juce::String boxText (juce::Slider& s, double value)
{
    if (dynamic_cast<QvTarvex_CLAF_NumbBoxSlider*> (&s.getLookAndFeel()) != nullptr)
        return QvTarvex_CLAF_NumbBoxSlider::valueText (s.getName(), value);

    if (dynamic_cast<QvModule_CLAF_NumbBoxSlider*> (&s.getLookAndFeel()) != nullptr)
        return QvModule_CLAF_NumbBoxSlider::valueText (s.getName(), value);

    return {};
}

// The values over the box's range that give its widest texts (digits are all one width in the
// interface's faces, so the widest text at one size is the widest at any).
std::vector<double> widestValues (juce::Slider& s, size_t count)
{
    std::map<juce::String, double> texts;

    for (int i = 0; i <= 4000; ++i)
    {
        const auto v = s.getMinimum() + (s.getMaximum() - s.getMinimum()) * i / 4000.0;
        texts.emplace (boxText (s, v), v);
    }

    const juce::Font font (40.0f);
    std::vector<std::pair<float, double>> byWidth;

    for (const auto& [text, v] : texts)
        byWidth.emplace_back (font.getStringWidthFloat (text), v);

    std::sort (byWidth.begin(), byWidth.end(), [] (auto& a, auto& b) { return a.first > b.first; });
    std::vector<double> values;

    for (size_t i = 0; i < juce::jmin (count, byWidth.size()); ++i)
        values.push_back (byWidth[i].second);

    return values;
}

// Number boxes at the editor's scale: each one's widest texts, drawn in a stand-in of the box's name,
// size, range and look under the mouse (where its brackets are thickest), in red with blue brackets. A
// box without brackets (the smoothing box) has its frame at its edges.
void checkNumberBoxes (EditorRig& rig, QvtarvexAudioProcessorEditor& e, int& boxes)
{
    qvtest::DesktopRig desk (1000, 200);

    qvtest::forEachSlider (rig, e, [&] (juce::Slider& s)
    {
        if (boxText (s, s.getValue()).isEmpty())
            return;

        ++boxes;
        juce::Slider standIn (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        standIn.setName (s.getName());
        standIn.setRange (s.getRange(), s.getInterval());
        standIn.setLookAndFeel (&s.getLookAndFeel());
        standIn.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff000000));
        standIn.setColour (juce::Slider::textBoxTextColourId, juce::Colour (textRed));
        standIn.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (bracketBlue));
        desk.add (standIn, { 10, 10, s.getWidth(), s.getHeight() });
        desk.hover (standIn);
        ASSERT_TRUE (standIn.isMouseOverOrDragging());

        for (const auto v : widestValues (s, 3))
        {
            standIn.setValue (v, juce::dontSendNotification);
            const auto image = qvtest::paintToImage (standIn);
            const auto w = image.getWidth(), h = image.getHeight();
            // The brackets' upright arms, below their horizontal ones: the top tenth to quarter.
            const auto left = columnsOf (image, isBracket, 0, w / 2, h / 8, h / 4);
            const auto right = columnsOf (image, isBracket, w / 2, w, h / 8, h / 4);
            const auto leftInner = left.second >= 0 ? left.second : 0;
            const auto rightInner = right.second >= 0 ? right.first : w - 1;
            const auto text = columnsOf (image, isText, 0, w);

            SCOPED_TRACE (qvtest::pathOf (s) + " \"" + boxText (s, v) + "\" in " + juce::String (w) + " x "
                          + juce::String (image.getHeight()));
            qvtest::keepForReview (image, "numberbox-" + juce::String (w) + "x" + juce::String (h) + "-" + s.getComponentID()
                                    + s.getName().retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ")
                                    + "-" + juce::String (v, 3));
            ASSERT_GE (text.second, 0) << "no text drawn";
            EXPECT_GT (text.first, leftInner + 1) << "touches the left bracket";
            EXPECT_LT (text.second, rightInner - 1) << "touches the right bracket";
        }

        desk.leave();
        desk.window.removeChildComponent (&standIn);
        standIn.setLookAndFeel (nullptr);
    });
}

// The menu texts of the editor's menus, the module preset menus' longest among them.
const char* const menuTexts[] = { "Paste From Clipboard", "Copy to Clipboard", "Save as...", "Initialize All Param Values",
                                  "Set Preset Folder Location" };
} // namespace

TEST_F (EditorRig, NumberBoxTextsStayInsideTheirBracketsAt100And200Percent)
{
    for (const auto scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (juce::String (juce::roundToInt (scale * 100.0f)) + " %");
        makeProcessor().scaleFactor = scale;
        auto& e = openEditor();
        ASSERT_EQ (e.getWidth(), juce::roundToInt (1198.0f * scale));
        int boxes = 0;
        checkNumberBoxes (*this, e, boxes);
        // The section and mode panels' boxes and the step pages' strips.
        EXPECT_GT (boxes, 20);
        closeEditor();
    }
}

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
        ASSERT_TRUE (qvtest::waitUntil ([&] { return unit.selectedPage == 1 && unit.getPage (1)->isVisible(); }, 10000));
        auto& page = dynamic_cast<QvStepLfo_Main&> (*unit.getPage (1));
        page.setPresetFolder (scratch.getFullPathName());

        page.controlPanel.menuButton->triggerClick();
        ASSERT_TRUE (qvtest::waitUntil ([&] { return menuWindow() != nullptr; }, 10000));
        auto* window = menuWindow();
        std::vector<juce::Component*> items;

        // The window lays its items out as it opens.
        ASSERT_TRUE (qvtest::waitUntil ([&]
                                        {
                                            items.clear();

                                            for (auto* c : window->getChildren())
                                                if (juce::String (typeid (*c).name()).contains ("ItemComponent") && c->getHeight() > 10)
                                                    items.push_back (c);

                                            return ! items.empty();
                                        }, 10000));
        qvtest::deliverPendingMessages();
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
