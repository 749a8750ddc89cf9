#include "WidgetRig.h"
#include "panels/QvTarvex_Dual_FilterRoutingButton.h"
#include "panels/QvTarvex_Dual_FilterSlopeButton.h"
#include "panels/QvTarvex_Dual_FilterTypeButton.h"
#include "panels/QvTarvex_FilterModeButton.h"
#include "panels/QvTarvex_FilterMode_Reso_ModeButton.h"
#include "panels/QvTarvex_FilterMode_Xover_msbButton.h"
#include "panels/QvTarvex_FxPanel_FxRouteButton.h"
#include "panels/QvTarvex_FxPanel_FxUnitButton.h"
#include "panels/QvTarvex_ModTypeSelectButton.h"
#include "panels/QvTarvex_ModUnitSelectButton.h"
#include "panels/QvTarvex_PrePostButton.h"
#include "panels/QvTarvex_SVF_FilterTypeButton.h"
#include "support/LookRig.h"

namespace
{
using qvtest::WidgetRig;
using Rect = juce::Rectangle<int>;

using Make = std::function<std::unique_ptr<QvTarvex_ChoiceSelector> (juce::AudioProcessorValueTreeState&)>;

template <typename Selector>
Make bound (const char* parameterId)
{
    return [parameterId] (juce::AudioProcessorValueTreeState& state)
    {
        auto s = std::make_unique<Selector>();
        s->attach (state, parameterId);
        return std::unique_ptr<QvTarvex_ChoiceSelector> (std::move (s));
    };
}

struct SelectorCase
{
    const char* name;
    Make make;
    const char* parameter;
    const char* clicked;   // a button whose raw value differs from the parameter's default
    int value;
};

const SelectorCase selectorCases[] = {
    { "filter mode", [] (auto& state) { auto s = std::make_unique<QvTarvex_FilterModeButton>(); s->attach (state);
                                        return std::unique_ptr<QvTarvex_ChoiceSelector> (std::move (s)); },
      "filt_mode", "Dual", 3 },
    { "modulator kind", bound<QvTarvex_ModTypeSelectButton> ("m1_typ"), "m1_typ", "Step SEQ", 2 },
    { "second modulator kind", bound<QvTarvex_ModTypeSelectButton> ("m2_typ"), "m2_typ", "MPEnv", 4 },
    { "dual routing", bound<QvTarvex_Dual_FilterRoutingButton> ("dual_route"), "dual_route", "Parallel", 1 },
    { "effect order", bound<QvTarvex_FxPanel_FxRouteButton> ("fx_rout"), "fx_rout", "FX2 > FX1", 1 },
    { "effect unit", bound<QvTarvex_FxPanel_FxUnitButton> ("fx_unitsel"), "fx_unitsel", "FX2", 1 },
    { "modulation unit", bound<QvTarvex_ModUnitSelectButton> ("mod_modunit"), "mod_modunit", "MOD2", 1 },
    { "resonator mode", bound<QvTarvex_FilterMode_Reso_ModeButton> ("reso_mode"), "reso_mode", "Mode 3", 2 },
    { "dual type", bound<QvTarvex_Dual_FilterTypeButton> ("dual_f2_type"), "dual_f2_type", "HP", 1 },
    { "dual slope", bound<QvTarvex_Dual_FilterSlopeButton> ("dual_f1_slope"), "dual_f1_slope", "4Pole", 1 },
    { "filter type", bound<QvTarvex_SVF_FilterTypeButton> ("svf_ftype"), "svf_ftype", "Type2", 1 },
    { "drive position", bound<QvTarvex_PrePostButton> ("svf_drive_prepost"), "svf_drive_prepost", "Post", 1 },
};

juce::TextButton& buttonOf (QvTarvex_ChoiceSelector& s, const juce::String& text)
{
    auto* b = qvtest::findButton (s, text);
    EXPECT_NE (b, nullptr) << text;
    return *b;
}

int onButton (QvTarvex_SelectorRow& s)
{
    int on = -1;

    for (int i = 0; i < s.buttons.size(); ++i)
        if (s.buttons[i]->getToggleState())
        {
            EXPECT_EQ (on, -1) << "two buttons on";
            on = i;
        }

    return on;
}

} // namespace

TEST_F (WidgetRig, SelectorClickReachesItsParameterOnTheNextTurnAndOnlyOnce)
{
    for (const auto& c : selectorCases)
    {
        SCOPED_TRACE (c.name);
        auto selector = c.make (state());
        selector->setBounds (0, 0, 200, 120);
        const auto before = raw (c.parameter);
        ASSERT_NE ((int) before, c.value);
        ASSERT_EQ (onButton (*selector), (int) before);

        qvtest::ParameterWrites writes (parameter (c.parameter));
        auto& button = buttonOf (*selector, c.clicked);

        // Listeners are called last-added first: the probe hears the click right after the selector.
        struct Probe : juce::Button::Listener
        {
            Probe (QvTarvex_ChoiceSelector& s, WidgetRig& r, const char* i) : selector (s), rig (r), id (i) {}
            void buttonClicked (juce::Button*) override { seen = true; index = selector.getSelectedIndex(); value = rig.raw (id); }
            QvTarvex_ChoiceSelector& selector;
            WidgetRig& rig;
            const char* id;
            bool seen = false;
            int index = -1;
            float value = -1.0f;
        } probe (*selector, *this, c.parameter);

        button.removeListener (selector.get());
        button.addListener (&probe);
        button.addListener (selector.get());
        button.triggerClick();

        // The click itself moves the selection; the parameter follows a turn later.
        ASSERT_TRUE (qvtest::waitUntil ([&] { return probe.seen; }, 10000));
        EXPECT_EQ (probe.index, c.value);
        EXPECT_EQ (probe.value, before);
        EXPECT_TRUE (button.getToggleState());
        button.removeListener (&probe);

        EXPECT_TRUE (qvtest::waitUntil ([&] { return raw (c.parameter) == (float) c.value; }, 10000));
        EXPECT_EQ (writes.count.load(), 1);
        EXPECT_EQ (onButton (*selector), c.value);

        // The button already on writes nothing and stays on.
        button.triggerClick();
        qvtest::deliverPendingMessages();   // the click and what it posts
        qvtest::pumpMessages (40);
        EXPECT_EQ (writes.count.load(), 1);
        EXPECT_TRUE (button.getToggleState());
        EXPECT_EQ (raw (c.parameter), (float) c.value);

        setRaw (c.parameter, before);
    }
}

TEST_F (WidgetRig, SelectorFollowsTheHostWithoutAClick)
{
    for (const auto& c : selectorCases)
    {
        SCOPED_TRACE (c.name);
        auto selector = c.make (state());
        qvtest::ClickCounter clicks;

        for (auto* b : selector->buttons)
            b->addListener (&clicks);

        setRawFromHost (c.parameter, (float) c.value);
        EXPECT_TRUE (qvtest::waitUntil ([&] { return onButton (*selector) == c.value; }, 10000));
        EXPECT_EQ (selector->getSelectedIndex(), c.value);
        EXPECT_EQ (clicks.count, 0);

        setRawFromHost (c.parameter, 0.0f);
        EXPECT_TRUE (qvtest::waitUntil ([&] { return onButton (*selector) != c.value; }, 10000));
        EXPECT_EQ (clicks.count, 0);

        for (auto* b : selector->buttons)
            b->removeListener (&clicks);

        setRaw (c.parameter, 0.0f);
    }
}

TEST_F (WidgetRig, SelectorShowsTheStoredValueWhenBound)
{
    setRaw ("filt_mode", 4.0f);
    setRaw ("m2_typ", 3.0f);
    setRaw ("dual_f1_type", 1.0f);
    qvtest::ParameterWrites writes (parameter ("filt_mode"));

    QvTarvex_FilterModeButton mode;
    EXPECT_EQ (onButton (mode), 0) << "shows the first mode until bound";
    mode.attach (state());
    EXPECT_EQ (onButton (mode), 4);
    EXPECT_EQ (mode.getSelectedIndex(), 4);

    QvTarvex_ModTypeSelectButton kind;
    EXPECT_EQ (onButton (kind), -1) << "nothing on until bound";
    kind.attach (state(), "m2_typ");
    EXPECT_EQ (onButton (kind), 3);

    QvTarvex_Dual_FilterTypeButton type;
    type.attach (state(), "dual_f1_type");
    EXPECT_EQ (onButton (type), 1);

    // Binding writes nothing.
    EXPECT_EQ (raw ("filt_mode"), 4.0f);
    EXPECT_EQ (writes.count.load(), 0);
}

TEST (SelectorButtons, ValuesOutsideTheButtonsSelectNothing)
{
    QvTarvex_FilterModeButton mode;
    ASSERT_EQ (onButton (mode), 0);

    // Unbound, the hidden slider runs 0..5; 5 has no button.
    mode.hiddenSlider.setValue (5.0, juce::sendNotificationSync);
    EXPECT_EQ (mode.getSelectedIndex(), 0);
    EXPECT_EQ (onButton (mode), 0);

    mode.hiddenSlider.setValue (2.7, juce::sendNotificationSync);
    EXPECT_EQ (mode.getSelectedIndex(), 2) << "the value is truncated";

    // A click on a button whose text is not a choice changes nothing.
    mode.buttons[4]->setButtonText ("Other");
    mode.buttonClicked (mode.buttons[4]);
    EXPECT_EQ (mode.getSelectedIndex(), 2);
}

TEST (SelectorButtons, TextsTooltipsAndHiddenSliders)
{
    struct Case
    {
        std::function<std::unique_ptr<QvTarvex_SelectorRow>()> make;
        juce::StringArray texts;
        const char* slider;        // null: no hidden slider
        juce::StringArray tooltips;
        bool radio;
    };

    const Case cases[] = {
        { [] { return std::make_unique<QvTarvex_FilterModeButton>(); }, { "SVF", "Reso", "Xover", "Dual", "Formant" }, "Mod Type", { "", "", "", "", "" }, true },
        { [] { return std::make_unique<QvTarvex_FxPanel_FxUnitButton>(); }, { "FX1", "FX2" }, "FX Unit",
          { "FX Unit Select  :  changes the fx unit window", "FX Unit Select  :  changes the fx unit window" }, true },
        { [] { return std::make_unique<QvTarvex_ModTypeSelectButton>(); }, { "LFO", "Step LFO", "Step SEQ", "EnvF", "MPEnv" }, "Mod Unit",
          { "Mod Engine  :  changes the active modulation engine", "Mod Engine  :  changes the active modulation engine",
            "Mod Engine  :  changes the active modulation engine", "Mod Engine  :  changes the active modulation engine",
            "Mod Engine  :  changes the active modulation engine" }, true },
        { [] { return std::make_unique<QvTarvex_SVF_FilterTypeButton>(); }, { "Type1", "Type2" }, "ctrlSlider",
          { "SVF Type1  :  sharp resonace curve", "SVF Type2  :  gentle resonace curve" }, true },
        { [] { return std::make_unique<QvTarvex_FilterMode_Xover_msbButton>(); }, { "M", "S", "B" }, nullptr,
          { "Mute  :  toggles the mute state", "Solo  :  toggles the solo state", "Bypass  :  toggles the bypass state" }, false },
    };

    for (const auto& c : cases)
    {
        auto s = c.make();
        SCOPED_TRACE (c.texts.joinIntoString (" "));
        ASSERT_EQ (s->buttons.size(), c.texts.size());

        for (int i = 0; i < c.texts.size(); ++i)
        {
            EXPECT_EQ (s->buttons[i]->getButtonText(), c.texts[i]);
            EXPECT_EQ (s->buttons[i]->getTooltip(), c.tooltips[i]);
            EXPECT_EQ (s->buttons[i]->getRadioGroupId(), c.radio ? 1000 : 0);
            EXPECT_TRUE (s->buttons[i]->getClickingTogglesState());
        }

        if (auto* choice = dynamic_cast<QvTarvex_ChoiceSelector*> (s.get()))
        {
            ASSERT_NE (c.slider, nullptr);
            EXPECT_EQ (choice->hiddenSlider.getName(), c.slider);
            EXPECT_EQ (choice->hiddenSlider.getParentComponent(), nullptr);
        }
        else
        {
            EXPECT_EQ (c.slider, nullptr);
        }
    }

    QvTarvex_PrePostButton prePost;
    prePost.setButtonTooltip ("Pre/Post  : drive before / after filter process");
    EXPECT_EQ (prePost.buttons[1]->getTooltip(), "Pre/Post  : drive before / after filter process");
}

TEST_F (WidgetRig, CrossoverTogglesFlipOnlyTheirOwnSwitch)
{
    struct Case
    {
        const char* text;
        int mute, solo, bypass;
    };

    const Case cases[] = { { "M", 1, 0, 0 }, { "S", 0, 1, 0 }, { "B", 0, 0, 1 } };
    const char* ids[] = { "xover_mid_mute", "xover_mid_solo", "xover_mid_byp" };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        QvTarvex_FilterMode_Xover_msbButton toggles;
        toggles.attach (state(), ids[0], ids[1], ids[2]);

        auto* button = qvtest::findButton (toggles, c.text);
        ASSERT_NE (button, nullptr);
        button->triggerClick();

        const int expected[] = { c.mute, c.solo, c.bypass };
        EXPECT_TRUE (qvtest::waitUntil ([&] { return raw (ids[(c.text[0] == 'M') ? 0 : (c.text[0] == 'S' ? 1 : 2)]) == 1.0f; }, 10000));
        qvtest::deliverPendingMessages();

        for (int k = 0; k < 3; ++k)
        {
            EXPECT_EQ (raw (ids[k]), (float) expected[k]) << ids[k];
            EXPECT_EQ (toggles.buttons[k]->getToggleState(), expected[k] == 1) << ids[k];
        }

        // No radio behaviour: another switch turned on from outside leaves this one on.
        const int other = (c.text[0] == 'B') ? 0 : 2;
        setRaw (ids[other], 1.0f);
        ASSERT_TRUE (qvtest::waitUntil ([&] { return toggles.buttons[other]->getToggleState(); }, 10000));
        qvtest::deliverPendingMessages();
        EXPECT_TRUE (button->getToggleState());

        for (auto* id : ids)
            setRaw (id, 0.0f);

        qvtest::deliverPendingMessages();
    }
}

TEST_F (WidgetRig, ResoModeSelectorTellsThePanelAboveIt)
{
    struct ResoPanel : juce::Component, QvTarvex_ResoModeCaption
    {
    };

    setRaw ("reso_mode", 2.0f);
    ResoPanel panel;
    panel.shownMode = 0;
    QvTarvex_FilterMode_Reso_ModeButton selector;
    panel.addAndMakeVisible (selector);

    selector.attach (state(), "reso_mode");
    EXPECT_EQ (panel.shownMode, 2) << "binding tells it";

    selector.buttons[0]->triggerClick();
    EXPECT_TRUE (qvtest::waitUntil ([&] { return panel.shownMode == 0; }, 10000)) << "a click tells it";

    setRawFromHost ("reso_mode", 1.0f);
    EXPECT_TRUE (qvtest::waitUntil ([&] { return panel.shownMode == 1; }, 10000)) << "the host's change tells it";

    // Without a resonator panel above, nothing happens.
    QvTarvex_FilterMode_Reso_ModeButton alone;
    alone.attach (state(), "reso_mode");
    alone.notifyParent();
    EXPECT_EQ (alone.getSelectedIndex(), 1);
}

TEST_F (WidgetRig, ModulatorKindRefreshPutsTheButtonsBackInStep)
{
    struct Kind : QvTarvex_ModTypeSelectButton
    {
        using QvTarvex_ChoiceSelector::currentIndex;
    };

    setRaw ("m1_typ", 1.0f);
    Kind kind;
    kind.attach (state(), "m1_typ");
    qvtest::ParameterWrites writes (parameter ("m1_typ"));

    // The shown button was turned off from outside.
    kind.buttons[1]->setToggleState (false, juce::dontSendNotification);
    ASSERT_EQ (onButton (kind), -1);
    kind.refreshSelection();
    EXPECT_TRUE (qvtest::waitUntil ([&] { return onButton (kind) == 1; }, 10000));

    // The selection lost step with the hidden slider.
    kind.currentIndex = 4;
    kind.buttons[4]->setToggleState (true, juce::dontSendNotification);
    kind.refreshSelection();
    EXPECT_TRUE (qvtest::waitUntil ([&] { return onButton (kind) == 1; }, 10000));
    EXPECT_EQ (kind.getSelectedIndex(), 1);

    // In step: nothing.
    kind.refreshSelection();
    qvtest::deliverPendingMessages();
    qvtest::pumpMessages (30);
    EXPECT_EQ (onButton (kind), 1);
    EXPECT_EQ (raw ("m1_typ"), 1.0f);
    EXPECT_EQ (writes.count.load(), 0) << "repairs never write the parameter";
}

TEST (SelectorButtons, LayoutsAtTheSectionSizes)
{
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<QvTarvex_SelectorRow>()> make;
        int width, height;
        std::vector<Rect> buttons;
    };

    const Case cases[] = {
        { "filter mode", [] { return std::make_unique<QvTarvex_FilterModeButton>(); }, 92, 176,
          { { 6, 9, 80, 29 }, { 6, 41, 80, 29 }, { 6, 73, 80, 29 }, { 6, 105, 80, 29 }, { 6, 137, 80, 29 } } },
        // A negative remainder overlaps both margins, truncated toward zero: 6 + (8 - 19) / 2 = 1.
        { "filter mode, squeezed", [] { return std::make_unique<QvTarvex_FilterModeButton>(); }, 92, 20,
          { { 6, 1, 80, 3 }, { 6, 5, 80, 3 }, { 6, 9, 80, 3 }, { 6, 13, 80, 3 }, { 6, 17, 80, 3 } } },
        { "effect unit", [] { return std::make_unique<QvTarvex_FxPanel_FxUnitButton>(); }, 133, 37,
          { { 7, 4, 57, 29 }, { 69, 4, 57, 29 } } },
        { "effect order", [] { return std::make_unique<QvTarvex_FxPanel_FxRouteButton>(); }, 215, 37,
          { { 6, 4, 98, 29 }, { 110, 4, 98, 29 } } },
        { "modulation unit", [] { return std::make_unique<QvTarvex_ModUnitSelectButton>(); }, 78, 73,
          { { 3, 5, 72, 28 }, { 3, 39, 72, 28 } } },
        { "modulator kind", [] { return std::make_unique<QvTarvex_ModTypeSelectButton>(); }, 81, 134,
          { { 6, 6, 74, 22 }, { 6, 31, 74, 22 }, { 6, 56, 74, 22 }, { 6, 81, 74, 22 }, { 6, 106, 74, 22 } } },
        { "crossover toggles", [] { return std::make_unique<QvTarvex_FilterMode_Xover_msbButton>(); }, 70, 26,
          { { 2, 1, 21, 24 }, { 24, 1, 21, 24 }, { 46, 1, 21, 24 } } },
        { "dual type", [] { return std::make_unique<QvTarvex_Dual_FilterTypeButton>(); }, 88, 25,
          { { 3, 1, 40, 23 }, { 44, 1, 40, 23 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto s = c.make();
        s->setSize (c.width, c.height);

        for (size_t i = 0; i < c.buttons.size(); ++i)
            EXPECT_EQ (s->buttons[(int) i]->getBounds(), c.buttons[i]) << i;
    }
}

TEST (SelectorButtons, ColoursFollowTheBaseColour)
{
    const juce::Colour base (0xff59bed2), other (0xffd2a059);

    QvTarvex_FxPanel_FxUnitButton unit;
    auto* fx1 = unit.buttons[0];
    EXPECT_EQ (fx1->findColour (juce::TextButton::textColourOnId), base.brighter (0.1f));
    EXPECT_EQ (fx1->findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xff2f3337).darker (0.11f));
    unit.setBaseColour (base);
    EXPECT_EQ (fx1->findColour (juce::TextButton::textColourOnId), base.brighter (0.35f)) << "brighter once applied";

    QvTarvex_Dual_FilterSlopeButton slope;
    slope.setBaseColour (other);
    EXPECT_EQ (slope.buttons[0]->findColour (juce::TextButton::buttonOnColourId).getAlpha(), 0);
    EXPECT_EQ (slope.buttons[0]->findColour (juce::TextButton::buttonColourId).getARGB(), 0x00656565u);
    EXPECT_EQ (slope.buttons[0]->findColour (juce::TextButton::textColourOffId), other.darker (0.1f).withAlpha ((juce::uint8) 0x4c));

    QvTarvex_SVF_FilterTypeButton type;
    EXPECT_EQ (type.buttons[0]->findColour (juce::TextButton::buttonOnColourId).getARGB(), 0xd968c3d6u);
    type.setBaseColour (other);
    EXPECT_EQ (type.buttons[1]->findColour (juce::TextButton::textColourOnId), other.brighter (0.1f));

    QvTarvex_FilterMode_Xover_msbButton toggles;
    toggles.setBaseColour (other);
    EXPECT_EQ (toggles.buttons[2]->findColour (juce::TextButton::buttonOnColourId), other.brighter (0.2f).withAlpha ((juce::uint8) 0xd9));
}

TEST (SelectorButtons, BackgroundsAndFrames)
{
    qvtest::ScopedMainLook mainLook;

    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<QvTarvex_SelectorRow>()> make;
        juce::uint32 corner, inside;   // a corner pixel (outside the rounding) and one between the buttons
    };

    const Case cases[] = {
        { "filter mode", [] { return std::make_unique<QvTarvex_FilterModeButton>(); }, 0xff2f3337, 0xff0b0d0e },
        { "modulator kind", [] { return std::make_unique<QvTarvex_ModTypeSelectButton>(); }, 0xff0b0d0e, 0xff0b0d0e },
        { "resonator mode", [] { return std::make_unique<QvTarvex_FilterMode_Reso_ModeButton>(); }, 0xff2f3337, 0xff000000 },
        { "effect order", [] { return std::make_unique<QvTarvex_FxPanel_FxRouteButton>(); }, 0xff2f3337, 0xff2f3337 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto s = c.make();
        s->setSize (100, 100);

        for (auto* b : s->buttons)
            b->setVisible (false);

        const auto image = qvtest::paintToImage (*s);
        EXPECT_EQ (image.getPixelAt (0, 0).getARGB(), c.corner);
        EXPECT_EQ (image.getPixelAt (50, 50).getARGB(), c.inside);
    }
}

namespace
{
// Real mouse clicks on a desktop window: these share the X pointer with the other window tests.
class WidgetMouseRig : public qvtest::WidgetRig
{
};
} // namespace

TEST_F (WidgetMouseRig, MouseClickOnASelectorButton)
{
    qvtest::DesktopRig rig (300, 200);
    QvTarvex_ModTypeSelectButton kind;
    kind.attach (state(), "m1_typ");
    rig.add (kind, { 10, 10, 81, 134 });

    auto& stepSeq = *kind.buttons[2];
    rig.press (stepSeq);
    rig.release (stepSeq);

    EXPECT_TRUE (stepSeq.getToggleState());
    EXPECT_EQ (kind.getSelectedIndex(), 2);
    EXPECT_EQ (raw ("m1_typ"), 0.0f) << "the parameter follows a turn later";
    EXPECT_TRUE (qvtest::waitUntil ([&] { return raw ("m1_typ") == 2.0f; }, 10000));
    rig.leave();
}
