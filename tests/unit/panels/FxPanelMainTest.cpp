// The effects section on the real processor with the engine's slots.
#include "WidgetRig.h"
#include "panels/QvTarvex_FxPanelMain.h"
#include "support/LookRig.h"

namespace
{
using qvtest::WidgetRig;
using Rect = juce::Rectangle<int>;

class FxSectionRig : public qvtest::WidgetRig
{
public:
    void SetUp() override
    {
        WidgetRig::SetUp();
        section = std::make_unique<QvTarvex_FxPanelMain> (state());
        section->setSize (392, 262);
    }

    void TearDown() override
    {
        section.reset();
        WidgetRig::TearDown();
    }

    // The panel on display, checking that exactly one is visible and it alone is enabled.
    int shown() const
    {
        int visible = -1;

        for (int i = 0; i < 2; ++i)
        {
            auto* p = section->unitPanels[i];
            EXPECT_EQ (p->isVisible(), p->isEnabled()) << i;

            if (p->isVisible())
            {
                EXPECT_EQ (visible, -1) << "two panels shown";
                visible = i;
            }
        }

        return visible;
    }

    std::unique_ptr<QvTarvex_FxPanelMain> section;
};
} // namespace

TEST_F (FxSectionRig, UnitAndRouteSelectorsBothWays)
{
    ASSERT_EQ (shown(), 0);
    ASSERT_EQ (section->unitPanels[0]->slotIndex, 0);
    ASSERT_EQ (section->unitPanels[1]->slotIndex, 1);

    // A click on FX2 shows its panel at once and writes the parameter a turn later.
    auto& fx2 = *qvtest::findButton (section->unitSelector, "FX2");
    EXPECT_EQ (fx2.getComponentID(), "fx2");
    fx2.triggerClick();
    EXPECT_TRUE (qvtest::waitUntil ([&] { return shown() == 1; }, 10000));
    EXPECT_TRUE (qvtest::waitUntil ([&] { return raw ("fx_unitsel") == 1.0f; }, 10000));
    EXPECT_EQ (section->unitPanels[1]->getBounds(), Rect (10, 53, 372, 195));

    // The other way: fx_unitsel from a host's thread reaches the display through the 500 ms poll.
    setRawFromHost ("fx_unitsel", 0.0f);
    EXPECT_TRUE (qvtest::waitUntil ([&] { return shown() == 0; }, 10000));
    EXPECT_FALSE (section->unitPanels[1]->isEnabled());
    EXPECT_EQ (section->unitPanels[0]->getBounds(), Rect (10, 53, 372, 195));

    // Clicking the button already on changes nothing.
    auto& fx1 = *qvtest::findButton (section->unitSelector, "FX1");
    fx1.triggerClick();
    qvtest::deliverPendingMessages();   // the click and what it posts
    qvtest::pumpMessages (20);
    EXPECT_EQ (shown(), 0);
    EXPECT_EQ (raw ("fx_unitsel"), 0.0f);

    // The routing order: a click writes fx_rout, the host moves the buttons.
    auto& reversed = *qvtest::findButton (section->routeSelector, "FX2 > FX1");
    reversed.triggerClick();
    EXPECT_TRUE (qvtest::waitUntil ([&] { return raw ("fx_rout") == 1.0f; }, 10000));
    setRawFromHost ("fx_rout", 0.0f);
    EXPECT_TRUE (qvtest::waitUntil ([&] { return qvtest::findButton (section->routeSelector, "FX1 > FX2")->getToggleState(); }, 10000));
    EXPECT_FALSE (reversed.getToggleState());
}

TEST_F (WidgetRig, EffectsSectionOpensOnTheFirstPanelAndFollowsTheParameter)
{
    setRaw ("fx_unitsel", 1.0f);
    QvTarvex_FxPanelMain section (state());
    section.setSize (392, 262);

    // The selector shows FX2 at once; the panel follows at the first poll.
    EXPECT_TRUE (qvtest::findButton (section.unitSelector, "FX2")->getToggleState());
    EXPECT_TRUE (section.unitPanels[0]->isVisible());
    EXPECT_EQ (section.getTimerInterval(), 500);
    EXPECT_TRUE (qvtest::waitUntil ([&] { return section.unitPanels[1]->isVisible(); }, 10000));
    EXPECT_FALSE (section.unitPanels[0]->isVisible());
    EXPECT_FALSE (section.unitPanels[0]->isEnabled());
}

TEST_F (FxSectionRig, SlotsReachBothUnitPanels)
{
    section->setUnitPanelFxSlot (1, processor->getFxSlotUnit (1));
    section->setUnitPanelFxSlot (2, processor->getFxSlotUnit (0));
    section->setUnitPanelFxSlot (0, nullptr);
    EXPECT_EQ (section->unitPanels[0]->getFxSlot(), nullptr);
    EXPECT_EQ (section->unitPanels[1]->getFxSlot(), processor->getFxSlotUnit (1));
}

TEST (QvTarvex_FxPanelMain, LayoutPaintAndColours)
{
    QvtarvexAudioProcessor processor;
    QvTarvex_FxPanelMain section (processor.getValueTreeState());

    struct Case
    {
        int w, h;
        Rect selector, route, unit, panel, unitSelector, routeSelector;
    };

    const Case cases[] = {
        { 392, 262, { 5, 2, 137, 39 }, { 168, 2, 219, 39 }, { 5, 44, 382, 213 }, { 10, 53, 372, 195 }, { 7, 3, 133, 37 },
          { 170, 3, 215, 37 } },
        { 194, 127, { 2, 1, 67, 20 }, { 82, 1, 110, 20 }, { 2, 22, 190, 103 }, { 4, 26, 186, 95 }, { 3, 1, 65, 18 },
          { 83, 1, 108, 18 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        section.setSize (c.w, c.h);
        EXPECT_EQ (section.selectorArea, c.selector);
        EXPECT_EQ (section.routeArea, c.route);
        EXPECT_EQ (section.unitArea, c.unit);
        EXPECT_EQ (section.unitPanels[0]->getBounds(), c.panel);
        EXPECT_EQ (section.unitSelector.getBounds(), c.unitSelector);
        EXPECT_EQ (section.routeSelector.getBounds(), c.routeSelector);
    }

    // The frame around the unit area, the panel colour around it.
    qvtest::ScopedMainLook mainLook;
    section.setSize (392, 262);
    const auto image = qvtest::paintToImage (section);
    EXPECT_EQ (image.getPixelAt (2, 150), juce::Colour (0xff2f3337));
    EXPECT_EQ (image.getPixelAt (6, 150), juce::Colour (0xff000000));
    EXPECT_EQ (image.getPixelAt (385, 150), juce::Colour (0xff000000));

    const juce::Colour base (0xffe0a040);
    section.setBaseColour (base);

    for (auto* c : std::initializer_list<QvTarvex_GuiCommon*> { section.unitPanels[0], section.unitPanels[1],
                                                                &section.unitSelector, &section.routeSelector })
        EXPECT_EQ (c->baseColour, base);

    EXPECT_EQ (section.unitSelector.buttons[0]->findColour (juce::TextButton::textColourOnId), base.brighter (0.35f));
}
