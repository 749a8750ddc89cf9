// The modulation section on the real processor's parameters.
#include "WidgetRig.h"
#include "modulators_gui/QvEnvF_Main.h"
#include "modulators_gui/QvLfo_Main.h"
#include "modulators_gui/QvMPE_MainPanel.h"
#include "modulators_gui/QvStepLfo_Main.h"
#include "modulators_gui/QvStepSEQ_Main.h"
#include "panels/QvTarvex_ModPanelMain.h"
#include "support/LookRig.h"

namespace
{
using qvtest::WidgetRig;
using Rect = juce::Rectangle<int>;

class ModSectionRig : public WidgetRig
{
public:
    void SetUp() override
    {
        WidgetRig::SetUp();
        section = std::make_unique<QvTarvex_ModPanelMain> (state());
        section->setSize (787, 262);
        qvtest::deliverPendingMessages();
    }

    void TearDown() override
    {
        section.reset();
        WidgetRig::TearDown();
    }

    // The slot on display, checking that its kind selector, unit panel and smoothing box alone are
    // visible and enabled.
    int shownColumn() const
    {
        int shown = -1;

        for (int i = 0; i < 2; ++i)
        {
            const bool on = section->unitPanels[i]->isVisible();

            for (juce::Component* c : { static_cast<juce::Component*> (section->unitPanels[i]),
                                        static_cast<juce::Component*> (&section->typeSelectors[(size_t) i]),
                                        static_cast<juce::Component*> (&section->smoothingBoxes[(size_t) i]) })
            {
                EXPECT_EQ (c->isVisible(), on) << i;
                EXPECT_EQ (c->isEnabled(), on) << i;
            }

            if (on)
            {
                EXPECT_EQ (shown, -1) << "two slots shown";
                shown = i;
            }
        }

        return shown;
    }

    int pageShown (int slot) const { return section->unitPanels[slot]->selectedPage; }

    std::unique_ptr<QvTarvex_ModPanelMain> section;
};
} // namespace

TEST_F (ModSectionRig, ModulatorSlotFollowsItsSelectorAndItsParameter)
{
    ASSERT_EQ (shownColumn(), 0);
    EXPECT_EQ (section->unitSelector.hiddenSlider.getName(), "Mod Unit");

    // A click on MOD2 writes mod_modunit; the column follows.
    qvtest::findButton (section->unitSelector, "MOD2")->triggerClick();
    EXPECT_TRUE (qvtest::waitUntil ([&] { return raw ("mod_modunit") == 1.0f; }, 10000));
    EXPECT_TRUE (qvtest::waitUntil ([&] { return shownColumn() == 1; }, 10000));

    // A change of mod_modunit switches within the asynchronous update it causes, with no timer.
    setRaw ("mod_modunit", 0.0f);
    qvtest::deliverPendingMessages();
    EXPECT_EQ (shownColumn(), 0);
    EXPECT_EQ (section->shownUnit, 0);

    // And from a host's thread.
    setRawFromHost ("mod_modunit", 1.0f);
    EXPECT_TRUE (qvtest::waitUntil ([&] { return shownColumn() == 1; }, 10000));
    EXPECT_EQ (section->unitPanels[1]->getBounds(), Rect (90, 5, 692, 252));
    EXPECT_EQ (section->smoothingBoxes[1].getBounds(), Rect (9, 232, 73, 21));
}

TEST_F (ModSectionRig, KindSelectorsAndSmoothingBoxesBothWays)
{
    const char* const typeIds[] = { "m1_typ", "m2_typ" };
    const char* const smoothingIds[] = { "m1_smth", "m2_smth" };
    const char* const kinds[] = { "LFO", "Step LFO", "Step SEQ", "EnvF", "MPEnv" };

    for (int slot = 0; slot < 2; ++slot)
    {
        SCOPED_TRACE (slot);
        setRaw ("mod_modunit", (float) slot);
        qvtest::deliverPendingMessages();
        ASSERT_EQ (shownColumn(), slot);
        auto& kind = section->typeSelectors[(size_t) slot];

        for (int k : { 3, 1, 4 })
        {
            // A click on a kind writes its parameter, and the slot's page follows.
            qvtest::findButton (kind, kinds[k])->triggerClick();
            EXPECT_TRUE (qvtest::waitUntil ([&] { return raw (typeIds[slot]) == (float) k && pageShown (slot) == k; }, 10000)) << kinds[k];
        }

        // The host's change moves the buttons and the page.
        setRawFromHost (typeIds[slot], 2.0f);
        EXPECT_TRUE (qvtest::waitUntil ([&] { return kind.buttons[2]->getToggleState() && pageShown (slot) == 2; }, 10000));

        auto& box = section->smoothingBoxes[(size_t) slot];
        EXPECT_EQ (box.getComponentID(), smoothingIds[slot]);
        EXPECT_EQ (box.getName(), "Smth");
        EXPECT_EQ (box.getTooltip(), "Smooth  :  sets the smoothness of modulation signal output");
        setRawFromHost (smoothingIds[slot], 0.3f);
        EXPECT_TRUE (qvtest::waitUntil ([&] { return std::abs (box.getValue() - 0.3) < 1e-6; }, 10000));
        qvtest::dragBy (box, 0.0f, -25.0f);
        EXPECT_NEAR (raw (smoothingIds[slot]), 0.4f, 1e-3f);
    }
}

TEST_F (ModSectionRig, AHiddenSlotsKindIsShownWhenTheSlotIs)
{
    ASSERT_EQ (shownColumn(), 0);
    setRawFromHost ("m2_typ", 3.0f);
    EXPECT_TRUE (qvtest::waitUntil ([&] { return section->typeSelectors[1].getSelectedIndex() == 3; }, 10000));
    qvtest::deliverPendingMessages();
    EXPECT_EQ (section->shownType[1], 0) << "the hidden slot's page waits";
    EXPECT_EQ (pageShown (1), 0);

    setRaw ("mod_modunit", 1.0f);
    qvtest::deliverPendingMessages();
    EXPECT_EQ (shownColumn(), 1);
    EXPECT_EQ (section->shownType[1], 3);
    EXPECT_EQ (pageShown (1), 3);
    EXPECT_TRUE (section->unitPanels[1]->pages[3]->isVisible());
}

TEST_F (ModSectionRig, KindButtonsOutOfStepAreRepairedWithinASecond)
{
    auto& kind = section->typeSelectors[0];
    EXPECT_EQ (section->getTimerInterval(), 1000);

    // Another button switched on without the parameter moving.
    kind.buttons[3]->setToggleState (true, juce::dontSendNotification);
    ASSERT_FALSE (kind.buttons[0]->getToggleState());
    EXPECT_TRUE (qvtest::waitUntil ([&] { return kind.buttons[0]->getToggleState(); }, 10000));
    EXPECT_EQ (raw ("m1_typ"), 0.0f);
    EXPECT_EQ (pageShown (0), 0);
}

TEST (QvTarvex_ModPanelMain, ShownPageIsAlwaysOneOfTheFivePages)
{
    // The kind selectors give 0 to 4; whatever index arrives, the page is one that exists.
    for (const auto& [index, page] : { std::pair { -3, 0 }, { 0, 0 }, { 2, 2 }, { 4, 4 }, { 5, 4 }, { 99, 4 } })
        EXPECT_EQ (QvTarvex_ModPanelMain::pageForKind (index), page) << index;
}

TEST (QvTarvex_ModPanelMain, LayoutPaintAndColours)
{
    QvtarvexAudioProcessor processor;
    QvTarvex_ModPanelMain section (processor.getValueTreeState());

    struct Case
    {
        int w, h;
        Rect selector, type, unit, smoothing, smoothingBox;
    };

    const Case cases[] = {
        { 787, 262, { 5, 5, 78, 73 }, { 5, 83, 81, 136 }, { 90, 5, 692, 252 }, { 5, 228, 81, 29 }, { 9, 232, 73, 21 } },
        { 392, 127, { 2, 2, 39, 35 }, { 2, 39, 40, 66 }, { 44, 2, 346, 123 }, { 2, 109, 40, 16 }, { 4, 111, 36, 12 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        section.setSize (c.w, c.h);
        EXPECT_EQ (section.selectorArea, c.selector);
        EXPECT_EQ (section.typeArea, c.type);
        EXPECT_EQ (section.unitArea, c.unit);
        EXPECT_EQ (section.smoothingArea, c.smoothing);
        EXPECT_EQ (section.smoothingBoxBounds, c.smoothingBox);
        EXPECT_EQ (section.unitSelector.getBounds(), c.selector);
        EXPECT_EQ (section.typeSelectors[0].getBounds(), c.type.withTrimmedTop (1).withTrimmedBottom (1));
        EXPECT_EQ (section.unitPanels[0]->getBounds(), c.unit);
    }

    // The same size again computes nothing.
    section.selectorArea = {};
    section.resized();
    EXPECT_EQ (section.selectorArea, Rect());
    section.setSize (787, 262);

    // The frames of the kind and smoothing areas in palette entry 0, the panel colour elsewhere.
    qvtest::ScopedMainLook mainLook;
    const auto image = qvtest::paintToImage (section);
    EXPECT_EQ (image.getPixelAt (2, 2), juce::Colour (0xff2f3337));
    EXPECT_EQ (image.getPixelAt (87, 84), juce::Colour (0xff000000)) << "kind frame, between its column and the unit panel";
    EXPECT_EQ (image.getPixelAt (6, 240), juce::Colour (0xff000000)) << "smoothing frame";
    EXPECT_EQ (image.getPixelAt (10, 234), juce::Colour (0xff000000)) << "the black smoothing box";

    const juce::Colour base (0xff40e080);
    section.setBaseColour (base);
    EXPECT_EQ (section.unitSelector.baseColour, base);

    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ (section.typeSelectors[i].baseColour, base);
        EXPECT_EQ (section.unitPanels[(int) i]->baseColour, base);
        EXPECT_EQ (section.smoothingBoxes[i].findColour (juce::Slider::textBoxTextColourId), base.brighter (0.2f));
    }
}

namespace
{
// A page that keeps what the section hands it.
struct KeepingPage : qvModulator_GuiCommon
{
    KeepingPage() { stateTree = juce::ValueTree ("parent"); }

    void bindDisplayValue (juce::Value v) override { display.referTo (v); }
    void bindOutputValue (juce::Value v) override { output.referTo (v); }
    void setState (const juce::ValueTree& t) override { stateTree = t; }
    void runEnvelopeCommand (int c) override { commands.add (c); }
    void setPresetFolder (juce::String f) override { folder = f; }
    juce::String getPresetFolder() override { return folder; }

    juce::Value display, output;
    juce::Array<int> commands;
    juce::String folder;
};

KeepingPage& keptBy (QvTarvex_ModPanelMain& section, int unit, int page)
{
    return dynamic_cast<KeepingPage&> (*section.unitPanels[unit]->getPage (page));
}
} // namespace

TEST_F (WidgetRig, ModulationSectionForwardsToTheSlotsPages)
{
    // Bare page bases hold no envelope; the unit panels keep the folders they are given in their place.
    QvTarvex_ModPanelMain standIns (state(), [] (int) { return std::make_unique<qvModulator_GuiCommon>(); });

    for (int unit = 0; unit < 2; ++unit)
        EXPECT_FALSE (standIns.hasEnvelopePage (unit));

    standIns.setModPresetFolder (2, "/envelopes");
    EXPECT_EQ (standIns.getModPresetFolder (2), "/envelopes");
    EXPECT_EQ (standIns.unitPanels[1]->getPresetFolder (2), "/envelopes");
    EXPECT_EQ (standIns.getModPresetFolder (0), "");

    // The standard pages are each kind's own; the three that keep presets keep their own folders until
    // one is handed over, and the envelope pages hold the slots' envelopes.
    QvTarvex_ModPanelMain standard (state());

    for (int unit = 0; unit < 2; ++unit)
    {
        auto& panel = *standard.unitPanels[unit];
        EXPECT_TRUE (standard.hasEnvelopePage (unit));
        EXPECT_NE (dynamic_cast<QvLfo_Main*> (panel.getPage (0)), nullptr);
        EXPECT_NE (dynamic_cast<QvStepLfo_Main*> (panel.getPage (1)), nullptr);
        EXPECT_NE (dynamic_cast<QvStepSEQ_Main*> (panel.getPage (2)), nullptr);
        EXPECT_NE (dynamic_cast<QvEnvF_Main*> (panel.getPage (3)), nullptr);
        EXPECT_NE (dynamic_cast<QvMPE_MainPanel*> (panel.getPage (4)), nullptr);
    }

    EXPECT_EQ (standard.getModPresetFolder (0), "/Library/Audio/Presets/QV-Plugins/QV-Pravik");
    EXPECT_EQ (standard.getModPresetFolder (2), "/Library/Audio/Presets/QV-Plugins/QV-Menkal");
    standard.setModPresetFolder (2, "/envelopes");
    EXPECT_EQ (standard.unitPanels[0]->getPage (4)->getPresetFolder(), "/envelopes");
    EXPECT_EQ (standard.unitPanels[1]->getPage (4)->getPresetFolder(), "/envelopes");

    QvTarvex_ModPanelMain section (state(), [] (int) { return std::make_unique<KeepingPage>(); });

    for (int unit = 0; unit < 2; ++unit)
        EXPECT_TRUE (section.hasEnvelopePage (unit));

    EXPECT_FALSE (section.hasEnvelopePage (2));
    EXPECT_FALSE (section.hasEnvelopePage (-1));

    // Folders go to both slots' pages and come back from the first slot's.
    section.setModPresetFolder (1, "/seq");
    EXPECT_EQ (keptBy (section, 0, 2).folder, "/seq");
    EXPECT_EQ (keptBy (section, 1, 2).folder, "/seq");
    keptBy (section, 1, 2).folder = "/other";
    keptBy (section, 0, 2).folder = "/changed";
    EXPECT_EQ (section.getModPresetFolder (1), "/changed") << "the page's own folder";

    // The envelope page of the slot asked for; another index gives the section's own fallback.
    section.runMpEnvCommand (1, 0);
    EXPECT_EQ (keptBy (section, 1, 4).commands, juce::Array<int> ({ 0 }));
    EXPECT_TRUE (keptBy (section, 0, 4).commands.isEmpty());
    juce::ValueTree tree ("parent");
    section.setModSlotTree (0, tree);
    EXPECT_TRUE (section.getModSlotTree (0) == tree);
    EXPECT_FALSE (section.getModSlotTree (1) == tree);
    EXPECT_TRUE (section.getModSlotTree (2) == section.fallbackTree);

    // Display values: the LFO's held level to page 0, a kind's display to its page.
    juce::Value level (0.25), step (7);
    section.bindLfoDisplay (level, 1);
    section.bindModUnitValue (step, 0, 2);
    EXPECT_TRUE (keptBy (section, 1, 0).output.refersToSameSourceAs (level));
    EXPECT_TRUE (keptBy (section, 0, 2).display.refersToSameSourceAs (step));
    section.bindModUnitValue (step, 0, 5);
}
