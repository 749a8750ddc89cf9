#include "EditorRig.h"

namespace
{
using qvtest::EditorRig;
using qvtest::pumpMessages;
using Rect = juce::Rectangle<int>;

struct Layout
{
    int width, height;
    Rect filter, menuBar, colourButton, mod, fx, randomizer, input, output, infoIcon;
};

const Layout layouts[] = {
    { 599, 355, { 2, 21, 595, 136 }, { 95, 5, 409, 12 }, { 515, 4, 24, 14 }, { 5, 161, 392, 127 }, { 401, 161, 194, 127 },
      { 4, 293, 234, 43 }, { 242, 293, 150, 43 }, { 396, 293, 199, 43 }, { 7, 343, 6, 6 } },
    { 1198, 711, { 5, 42, 1188, 272 }, { 190, 9, 818, 25 }, { 1030, 8, 48, 27 }, { 8, 318, 787, 262 }, { 799, 318, 392, 262 },
      { 7, 585, 472, 89 }, { 483, 585, 304, 89 }, { 791, 585, 400, 89 }, { 14, 686, 15, 15 } },
    { 2396, 1422, { 11, 85, 2374, 541 }, { 381, 16, 1634, 54 }, { 2060, 15, 96, 56 }, { 14, 630, 1578, 533 }, { 1596, 630, 787, 533 },
      { 13, 1168, 946, 181 }, { 963, 1168, 613, 181 }, { 1580, 1168, 803, 181 }, { 27, 1371, 32, 32 } } };

juce::Colour pixel (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y);
}

bool anyPixelIs (const juce::Image& image, Rect area, juce::Colour colour)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y) == colour)
                return true;

    return false;
}
} // namespace

TEST_F (EditorRig, MainPanelRectanglesAtThreeScales)
{
    auto& e = openEditor();
    auto& panel = *e.mainPanel;

    for (const auto& l : layouts)
    {
        SCOPED_TRACE (juce::String (l.width) + " x " + juce::String (l.height));
        e.setSize (l.width, l.height);
        EXPECT_EQ (panel.filterArea, l.filter);
        EXPECT_EQ (panel.menuBarArea, l.menuBar);
        EXPECT_EQ (panel.colourButtonArea, l.colourButton);
        EXPECT_EQ (panel.modArea, l.mod);
        EXPECT_EQ (panel.fxArea, l.fx);
        EXPECT_EQ (panel.randomizerArea, l.randomizer);
        EXPECT_EQ (panel.inputArea, l.input);
        EXPECT_EQ (panel.outputArea, l.output);
        EXPECT_EQ (panel.infoIconArea, l.infoIcon);

        // The sections and the colour button sit in them.
        EXPECT_EQ (panel.filterSection->getBounds(), l.filter);
        EXPECT_EQ (panel.modSection->getBounds(), l.mod);
        EXPECT_EQ (panel.fxSection->getBounds(), l.fx);
        EXPECT_EQ (panel.inputPanel->getBounds(), l.input);
        EXPECT_EQ (panel.outputPanel->getBounds(), l.output);
        EXPECT_EQ (panel.randomizer->getBounds(), l.randomizer);
        EXPECT_EQ (panel.menuBar->getBounds(), l.menuBar);
        EXPECT_EQ (panel.colourButton.getBounds(), l.colourButton);
    }

    e.setSize (1198, 711);
    EXPECT_EQ (panel.contentArea, Rect (5, 42, 1188, 634));
    EXPECT_EQ (panel.headerArea, Rect (16, 8, 1166, 27));

    // The same size again computes nothing.
    panel.filterArea = {};
    panel.resized();
    EXPECT_EQ (panel.filterArea, Rect());
    e.setSize (1199, 711);
    EXPECT_EQ (panel.filterArea.getWidth(), 1189);
}

TEST_F (EditorRig, MainPanelPaintsTheFrameAtThreeScales)
{
    auto& e = openEditor();
    const juce::Colour black (0xff000000), background (0xff2f3337), names (0xff616161), icon (0xffdddddd);

    for (const auto& l : layouts)
    {
        SCOPED_TRACE (juce::String (l.width) + " x " + juce::String (l.height));
        e.setSize (l.width, l.height);
        const auto image = e.mainPanel->createComponentSnapshot (e.mainPanel->getLocalBounds());
        const auto& a = e.mainPanel->contentArea;

        // Black outside the content area, the panel colour inside it, also in every section.
        for (auto p : { juce::Point<int> (1, 1), { l.width - 2, 1 }, { 1, l.height - 2 }, { l.width / 2, a.getY() - 2 },
                        { a.getX() - 1, l.height / 2 }, { a.getRight() + 1, l.height / 2 }, { l.width / 2, a.getBottom() + 1 } })
            EXPECT_EQ (pixel (image, p.x, p.y), black) << p.toString();

        // The sections are full of controls; their own faces show at their corners.
        for (auto r : { l.filter, l.mod, l.fx, l.randomizer, l.input, l.output })
            EXPECT_EQ (pixel (image, r.getX() + 1, r.getY() + 1), background) << r.toString();

        // Dark separator lines: between the middle and the bottom band, between modulation and
        // effects, and between randomizer, input and output.
        const int lineY = l.randomizer.getY() - 2, modRight = l.mod.getRight() + 2;
        EXPECT_LT (pixel (image, l.width / 2, lineY).getBrightness(), background.getBrightness()) << "horizontal";
        EXPECT_LT (pixel (image, modRight, l.mod.getCentreY()).getBrightness(), background.getBrightness()) << "mod/fx";
        EXPECT_LT (pixel (image, l.randomizer.getRight() + 2, l.randomizer.getCentreY()).getBrightness(), background.getBrightness());
        EXPECT_LT (pixel (image, l.input.getRight() + 2, l.input.getCentreY()).getBrightness(), background.getBrightness());
        EXPECT_EQ (pixel (image, l.width / 2, lineY - 3), background);

        // The names in the header, left and right (seen without the menu bar, whose texts share their
        // colour), and the information icon.
        e.mainPanel->menuBar->setVisible (false);
        const auto frame = e.mainPanel->createComponentSnapshot (e.mainPanel->getLocalBounds());
        e.mainPanel->menuBar->setVisible (true);
        const auto header = e.mainPanel->headerArea;
        EXPECT_TRUE (anyPixelIs (frame, header.withWidth (header.getWidth() / 4), names)) << "QV-TARVEX";
        EXPECT_TRUE (anyPixelIs (frame, header.withTrimmedLeft (header.getWidth() * 3 / 4).withTrimmedRight (0), names)) << "QV-Plugins";
        EXPECT_FALSE (anyPixelIs (frame, header.withTrimmedLeft (header.getWidth() / 3).withWidth (header.getWidth() / 3), names));

        if (l.infoIcon.getWidth() >= 10)
            EXPECT_TRUE (anyPixelIs (image, l.infoIcon, icon));

        EXPECT_NE (pixel (image, l.infoIcon.getCentreX(), l.infoIcon.getY() + 1), background);
    }
}

TEST_F (EditorRig, BaseColourTextIsReadAsHexadecimal)
{
    struct Case { const char* text; juce::uint32 colour; };
    const Case cases[] = { { "ff59bed2", 0xff59bed2 }, { "FF112233", 0xff112233 }, { "0xff445566", 0xff445566 },
                           { "#80aabbcc", 0x80aabbcc }, { "123", 0x00000123 }, { "", 0x00000000 },
                           { "1ff59bed2", 0xff59bed2 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        makeProcessor().baseColourValue = c.text;
        auto& panel = *openEditor().mainPanel;
        const juce::Colour colour (c.colour);
        EXPECT_EQ (panel.baseColour, colour);
        EXPECT_EQ (panel.colourButton.currentColour, colour);
        EXPECT_EQ (panel.colourButton.findColour (juce::TextButton::buttonOnColourId), colour);
        EXPECT_EQ (panel.colourButton.findColour (juce::TextButton::buttonColourId), colour.withAlpha ((juce::uint8) 0x7f));

        for (auto* section : panel.colouredSections())
            EXPECT_EQ (section->baseColour, colour) << section->getComponentID();

        EXPECT_EQ (panel.menuBar->baseColour, juce::Colour (0xff59bed2));
        closeEditor();
        processor.reset();
    }
}
