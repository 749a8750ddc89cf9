// The menu bar on its own; tests/unit/editor/SectionPanelsTest.cpp drives it inside the editor.
#include "WidgetRig.h"
#include "panels/QvPluginMenuPanel.h"
#include "support/LookRig.h"

namespace
{
using Rect = juce::Rectangle<int>;

struct Child
{
    const char* text;
    const char* componentId;
    const char* tooltip;
};

// Along the strip: the seven buttons of the left group, undo, redo, and the toggle.
const Child children[] = {
    { "ver 1.1.11", "", "" },
    { "Menu", "menu", "Menu  :  opens the plugin menu" },
    { "Preset", "preset", "Preset  :  opens preset select menu" },
    { "<", "preset_left", "" },
    { "<", "preset_right", "" },
    { "Save", "save", "Save  :  overwrites current active preset" },
    { "Save As", "saveas", "Save as  :  creats a preset with a new name" },
    { "Undo", "undo", "Undo  :  negates the last edit" },
    { "Redo", "redo", "Redo  :  negates the last redo" },
    { "Mod Dep Exp", "", "" },
};

juce::TextButton& childAt (QvPluginMenuPanel& panel, size_t i)
{
    return i < 7 ? panel.topButtons[i] : (i < 9 ? panel.undoButtons[i - 7] : panel.modDepExpToggle);
}
} // namespace

TEST (QvPluginMenuPanel, ButtonsReportTheirClicksByComponentId)
{
    qvtest::ClickCounter listener;
    juce::Value presetName;
    QvPluginMenuPanel panel (&listener, presetName);
    panel.setSize (818, 25);

    for (size_t i = 0; i < std::size (children); ++i)
    {
        const auto& c = children[i];
        SCOPED_TRACE (c.text);
        auto& button = childAt (panel, i);
        EXPECT_EQ (button.getButtonText(), c.text);
        EXPECT_EQ (button.getComponentID(), c.componentId);
        EXPECT_EQ (button.getTooltip(), c.tooltip);
        EXPECT_EQ (button.getParentComponent(), &panel);

        const auto clicksBefore = listener.count;
        button.triggerClick();
        qvtest::deliverPendingMessages();   // the click is posted

        // Only the buttons with an ID report, each once; the toggle acts itself.
        EXPECT_EQ (listener.count, clicksBefore + (juce::String (c.componentId).isNotEmpty() ? 1 : 0));

        if (listener.count > clicksBefore)
            EXPECT_EQ (listener.lastId, c.componentId);
    }

    // The version ignores the mouse; outside an editor the toggle changes only itself.
    bool clicks = true, childClicks = true;
    panel.topButtons[0].getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
    EXPECT_TRUE (panel.modDepExpToggle.getToggleState());
    panel.setModDepExpState (false);
    EXPECT_FALSE (panel.modDepExpToggle.getToggleState());
}

TEST (QvPluginMenuPanel, PresetNameAndColours)
{
    juce::Value presetName;
    auto panel = std::make_unique<QvPluginMenuPanel> (nullptr, presetName);
    auto& preset = panel->topButtons[2];
    EXPECT_EQ (preset.getButtonText(), "Preset");

    presetName = "Warm pad";
    EXPECT_TRUE (qvtest::waitUntil ([&] { return preset.getButtonText() == "Warm pad"; }, 10000));
    presetName = "";
    qvtest::deliverPendingMessages();
    EXPECT_EQ (preset.getButtonText(), "Warm pad") << "an empty name leaves the one shown";

    // A name known at construction shows at once.
    panel = std::make_unique<QvPluginMenuPanel> (nullptr, presetName);
    EXPECT_EQ (panel->topButtons[2].getButtonText(), "Preset");
    presetName = "Bass";
    panel = std::make_unique<QvPluginMenuPanel> (nullptr, presetName);
    EXPECT_EQ (panel->topButtons[2].getButtonText(), "Bass");

    // The strip keeps the palette's own colours, whatever base colour it is handed.
    panel->setBaseColour (juce::Colour (0xffff0000));

    for (size_t i = 0; i < 9; ++i)
    {
        auto& b = childAt (*panel, i);
        EXPECT_EQ (b.findColour (juce::TextButton::buttonColourId), juce::Colour (0xff000000)) << i;
        EXPECT_EQ (b.findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xddffffff)) << i;
        EXPECT_EQ (b.findColour (juce::TextButton::textColourOffId), juce::Colour (0xff616161)) << i;
        EXPECT_EQ (b.findColour (juce::TextButton::textColourOnId), juce::Colour (0xff121212)) << i;
    }

    auto& toggle = panel->modDepExpToggle;
    EXPECT_EQ (toggle.findColour (juce::TextButton::buttonColourId), juce::Colour (0xff000000));
    EXPECT_EQ (toggle.findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xffcccccc));
    EXPECT_EQ (toggle.findColour (juce::TextButton::textColourOffId), juce::Colour (0xff585858));
    EXPECT_EQ (toggle.findColour (juce::TextButton::textColourOnId), juce::Colour (0xff121212));

    qvtest::ScopedMainLook mainLook;
    panel->setSize (818, 25);
    const auto image = qvtest::paintToImage (*panel);
    EXPECT_EQ (image.getPixelAt (1, 12), juce::Colour (0xff000000));
    EXPECT_EQ (image.getPixelAt (150, 12), juce::Colour (0xff000000)) << "the empty slot";
}

TEST (QvPluginMenuPanel, LayoutsAtTwoSizesWithTheNextArrowMirrored)
{
    juce::Value presetName;
    QvPluginMenuPanel panel (nullptr, presetName);

    struct Case
    {
        int w, h;
        Rect rects[10];   // in the order of `children`
    };

    const Case cases[] = {
        { 818, 25, { { 2, 1, 78, 23 }, { 172, 1, 49, 23 }, { 226, 1, 209, 23 }, { 438, 1, 19, 23 }, { 460, 1, 19, 23 },
                     { 484, 1, 48, 23 }, { 537, 1, 63, 23 }, { 730, 2, 41, 22 }, { 776, 2, 41, 22 }, { 628, 1, 82, 23 } } },
        { 1000, 50, { { 3, 1, 95, 48 }, { 210, 1, 60, 48 }, { 276, 1, 255, 48 }, { 535, 1, 23, 48 }, { 562, 1, 23, 48 },
                      { 591, 1, 59, 48 }, { 656, 1, 77, 48 }, { 893, 2, 50, 47 }, { 949, 2, 50, 47 }, { 768, 1, 100, 48 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        panel.setSize (c.w, c.h);

        for (size_t i = 0; i < 10; ++i)
            EXPECT_EQ (childAt (panel, i).getBounds(), c.rects[i]) << children[i].text;

        // The next arrow is the previous one's "<" turned about the centre of its own place.
        const auto& next = c.rects[4];
        const auto centreX = next.getX() + next.getWidth() / 2;
        const auto t = panel.topButtons[4].getTransform();
        EXPECT_FALSE (panel.topButtons[3].isTransformed());
        const auto leftEdge = juce::Point<float> ((float) next.getX(), 5.0f).transformedBy (t);
        EXPECT_FLOAT_EQ (leftEdge.x, (float) (2 * centreX - next.getX()));
        EXPECT_FLOAT_EQ (leftEdge.y, 5.0f);
    }

    // Narrow and low: every gap keeps a pixel, and no button gets a negative height.
    panel.setSize (60, 2);

    for (size_t i = 0; i < 10; ++i)
    {
        const auto r = childAt (panel, i).getBounds();
        EXPECT_GE (r.getHeight(), 0) << children[i].text;
        EXPECT_EQ (r.getHeight(), 0) << children[i].text;
    }

    EXPECT_GE (panel.topButtons[2].getX(), panel.topButtons[1].getRight() + 1);
    EXPECT_GE (panel.topButtons[4].getX(), panel.topButtons[3].getRight() + 1);
    EXPECT_GE (panel.undoButtons[1].getX(), panel.undoButtons[0].getRight() + 1);
}
