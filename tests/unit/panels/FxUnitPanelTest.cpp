#include "WidgetRig.h"
#include "panels/QvTarvex_Fx_UnitPanel.h"

namespace
{
using Rect = juce::Rectangle<int>;

// The FX1 panel on the real processor with the engine's own slot, as the editor hands it over: the
// hold released (as 2 s after opening), the slot switched on.
class FxPanelRig : public qvtest::WidgetRig
{
public:
    void SetUp() override
    {
        WidgetRig::SetUp();
        panel = std::make_unique<QvTarvex_Fx_UnitPanel> (state(), 0);
        panel->setSize (372, 195);
        panel->setFxSlot (processor->getFxSlotUnit (0));
        qvtest::deliverPendingMessages();
        setRaw ("fx1_on", 1.0f);
    }

    void TearDown() override
    {
        panel.reset();
        WidgetRig::TearDown();
    }

    // Chooses a type in the menu as the user's pick from its list does and lets the relabel run.
    void chooseType (int type)
    {
        panel->typeMenu.choose (type + 1);
        ASSERT_TRUE (qvtest::waitUntil ([&] { return raw ("fx1_typ") == (float) type; }, 10000));
        qvtest::deliverPendingMessages();
    }

    juce::StringArray knobNames() const
    {
        juce::StringArray names;

        for (auto& k : panel->knobs)
            names.add (k.getName());

        return names;
    }

    juce::StringArray buttonTexts() const
    {
        juce::StringArray texts;

        for (auto& b : panel->buttons)
            texts.add (b.getButtonText());

        return texts;
    }

    std::unique_ptr<QvTarvex_Fx_UnitPanel> panel;
};
} // namespace

TEST_F (FxPanelRig, ControlsAreBoundAndNamed)
{
    // Simple Delay at first: "Time" with its bubble, the sync switch and the low/high-pass switch.
    EXPECT_EQ (knobNames(), juce::StringArray ({ "Time", "L-R Offset", "FB", "Cutoff" }));
    EXPECT_EQ (buttonTexts(), juce::StringArray ({ "sync", "---", "---", "lphp" }));
    EXPECT_EQ (panel->mixSlider.getName(), "Mix");
    EXPECT_EQ (panel->typeMenu.getNumItems(), 18);
    EXPECT_EQ (panel->typeMenu.getItemText (8), "Formant");
    EXPECT_EQ (panel->typeMenu.getName(), "Track Output Note");

    for (auto* id : { "onoff", "param1", "param4", "fxmix", "button1", "button4", "fxmenu" })
        EXPECT_NE (panel->findChildWithID (id), nullptr) << id;

    struct Case
    {
        const char* id;
        float value;
        std::function<double()> shown;
    };

    const Case cases[] = {
        { "fx1_k2", 0.3f, [&] { return panel->knobs[1].getValue(); } },
        { "fx1_k4", 0.8f, [&] { return panel->knobs[3].getValue(); } },
        { "fx1_b4", 1.0f, [&] { return panel->buttons[3].getToggleState() ? 1.0 : 0.0; } },
        { "fx1_mix", 0.25f, [&] { return panel->mixSlider.getValue(); } },
        { "fx1_typ", 5.0f, [&] { return panel->typeMenu.getSelectedId() - 1.0; } },
    };

    for (const auto& c : cases)
    {
        setRawFromHost (c.id, c.value);
        EXPECT_TRUE (qvtest::waitUntil ([&] { return std::abs (c.shown() - c.value) < 1e-6; }, 10000)) << c.id;
    }

    // The other way: a drag on a knob, a click on a switch.
    qvtest::dragBy (panel->knobs[0], 25.0f, 0.0f);
    EXPECT_NEAR (raw ("fx1_k1"), panel->knobs[0].getValue(), 1e-6);
    panel->buttons[1].triggerClick();
    EXPECT_TRUE (qvtest::waitUntil ([&] { return raw ("fx1_b2") == 1.0f; }, 10000));

    // The mix returns to the middle on a double-click.
    EXPECT_TRUE (panel->mixSlider.isDoubleClickReturnEnabled());
    EXPECT_EQ (panel->mixSlider.getDoubleClickReturnValue(), 0.5);
}

TEST_F (FxPanelRig, ATypeChangeRelabelsAndBringsBackTheSlotsSettings)
{
    // Formant for the first time: its initial settings.
    chooseType (fxFormant);
    EXPECT_EQ (knobNames(), juce::StringArray ({ "Vowel", "Reso", "Char", "Gain" }));
    EXPECT_EQ (buttonTexts(), juce::StringArray ({ "---", "---", "---", "---" }));
    EXPECT_EQ (panel->mixSlider.getName(), "D/W");

    for (auto& b : panel->buttons)
        EXPECT_FALSE (b.isEnabled());

    for (auto& k : panel->knobs)
        EXPECT_TRUE (k.isEnabled());

    const float formant[] = { 0.0f, 0.5f, 0.0f, 0.0f };

    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ (raw ("fx1_k" + juce::String (i + 1)), formant[i]) << i;

    EXPECT_FLOAT_EQ (raw ("fx1_mix"), 1.0f);
    EXPECT_EQ (raw ("fx1_b1"), 0.0f);

    // Settings made with Formant come back after another type.
    setRaw ("fx1_k1", 0.7f);
    setRaw ("fx1_mix", 0.35f);
    chooseType (fxSimpleDelay);
    setRaw ("fx1_k1", 0.2f);
    setRaw ("fx1_b1", 1.0f);
    chooseType (fxChorus);
    chooseType (fxFormant);
    EXPECT_FLOAT_EQ (raw ("fx1_k1"), 0.7f);
    EXPECT_FLOAT_EQ (raw ("fx1_mix"), 0.35f);
    EXPECT_EQ (raw ("fx1_b1"), 0.0f);
    chooseType (fxSimpleDelay);
    EXPECT_FLOAT_EQ (raw ("fx1_k1"), 0.2f);
    EXPECT_EQ (raw ("fx1_b1"), 1.0f);
    EXPECT_TRUE (panel->buttons[0].getToggleState());

    // A host's type change only relabels: the controls stay as they are.
    setRawFromHost ("fx1_typ", (float) fxFormant);
    EXPECT_TRUE (qvtest::waitUntil ([&] { return panel->knobs[0].getName() == "Vowel"; }, 10000));
    qvtest::deliverPendingMessages();
    EXPECT_FLOAT_EQ (raw ("fx1_k1"), 0.2f);
    EXPECT_EQ (raw ("fx1_b1"), 1.0f);
}

TEST_F (FxPanelRig, ATypeChangedThroughItsParameterKeepsTheIncomingValues)
{
    for (bool withSlot : { true, false })
    {
        SCOPED_TRACE (withSlot ? "with its slot" : "no slot");
        auto other = std::make_unique<QvTarvex_Fx_UnitPanel> (state(), 1);

        if (withSlot)
            other->setFxSlot (processor->getFxSlotUnit (1));

        setRaw ("fx2_k2", 0.9f);
        setRaw ("fx2_mix", 0.1f);
        setRawFromHost ("fx2_typ", (float) fxReverb);
        EXPECT_TRUE (qvtest::waitUntil ([&] { return other->knobs[0].getName() == "Pre"; }, 10000));
        qvtest::deliverPendingMessages();
        EXPECT_FLOAT_EQ (raw ("fx2_k2"), 0.9f);
        EXPECT_FLOAT_EQ (raw ("fx2_mix"), 0.1f);
        EXPECT_EQ (other->mixSlider.getName(), "D/W");
        setRaw ("fx2_typ", 0.0f);
        qvtest::deliverPendingMessages();
    }

    // A null slot leaves the one held.
    panel->setFxSlot (nullptr);
    EXPECT_EQ (panel->getFxSlot(), processor->getFxSlotUnit (0));
}

TEST_F (FxPanelRig, BubbleTexts)
{
    struct Case
    {
        int type;
        bool sync;
        double value;
        const char* text;
    };

    const Case cases[] = {
        { fxSimpleDelay, false, 0.0, "30 ms" },
        { fxSimpleDelay, true, 0.0, "1/128" },
        { fxSimpleDelay, true, 1.0, "1/1" },
        { fxSimpleDelay, true, 0.5, "1/8T" },
        { fxPingPongDelay, false, 0.0, "30 ms" },
        { fxReverseDelay, false, 0.0, "100 ms" },
        { fxMultiTapDelay, false, 0.0, "80 ms" },
        { fxFormant, false, 1.0, "u u u" },
        { fxFormant, false, 0.0, "i i i" },
        { fxBitCrusher, false, 0.0, "Mode1" },
        { fxBitCrusher, false, 0.25, "Mode1" },
        { fxBitCrusher, false, 0.26, "Mode2" },
        { fxBitCrusher, false, 0.7518, "Mode3" },
        { fxBitCrusher, false, 0.752, "Mode4" },
        { fxBitCrusher, false, 1.0, "Mode4" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.type) + " " + juce::String (c.value));
        chooseType (c.type);

        // The sync switch under the first knob picks note lengths.
        if (panel->buttons[0].getButtonText() == "sync" && panel->buttons[0].getToggleState() != c.sync)
        {
            panel->buttons[0].triggerClick();
            ASSERT_TRUE (qvtest::waitUntil ([&] { return panel->knobs[0].syncText == c.sync; }, 10000));
        }

        EXPECT_EQ (panel->knobs[0].getTextFromValue (c.value), c.text);
    }

    // The ping-pong delay's second time knob follows the second switch.
    chooseType (fxPingPongDelay);
    EXPECT_EQ (panel->knobs[1].getName(), "Pong");
    EXPECT_EQ (panel->knobs[1].getTextFromValue (0.0), "30 ms");
    panel->buttons[1].triggerClick();
    EXPECT_TRUE (qvtest::waitUntil ([&] { return panel->knobs[1].getTextFromValue (0.0) == "1/128"; }, 10000));

    // Shared texts, computed in single precision.
    EXPECT_EQ (QvFxLib_PopupSlider::msText (0.0f, 0.08f, 1.0f), "80 ms");
    EXPECT_EQ (QvFxLib_PopupSlider::noteLengthText (2.0f), "1/1");
    EXPECT_EQ (QvFxLib_PopupSlider::vowelText (-1.0f), "i i i");
    QvFxLib_PopupSlider other;
    other.kind = 9;
    EXPECT_EQ (other.getTextFromValue (0.5), "");
}

TEST_F (FxPanelRig, PowerEnablesEverythingButItself)
{
    struct Case
    {
        int type;
        bool on;
        std::array<bool, 4> knobs, buttons;
    };

    const Case cases[] = {
        { fxSimpleDelay, true, { true, true, true, true }, { true, false, false, true } },
        { fxSimpleDelay, false, { false, false, false, false }, { false, false, false, false } },
        { fxFreqShifter, true, { true, true, true, false }, { false, false, false, false } },
        // The envelope shaper's fourth knob reads "----", not "---": it stays usable.
        { fxEnvShaper, true, { true, true, true, true }, { true, true, false, false } },
        { fxEnvShaper, false, { false, false, false, false }, { false, false, false, false } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.type) + (c.on ? " on" : " off"));
        chooseType (c.type);

        if (panel->powerButton.getToggleState() != c.on)
            panel->powerButton.triggerClick();

        EXPECT_TRUE (qvtest::waitUntil ([&] { return raw ("fx1_on") == (c.on ? 1.0f : 0.0f); }, 10000));

        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ (panel->knobs[(size_t) i].isEnabled(), c.knobs[(size_t) i]) << "knob " << i;
            EXPECT_EQ (panel->buttons[(size_t) i].isEnabled(), c.buttons[(size_t) i]) << "button " << i;
        }

        EXPECT_EQ (panel->typeMenu.isEnabled(), c.on);
        EXPECT_EQ (panel->mixSlider.isEnabled(), c.on);
        EXPECT_TRUE (panel->powerButton.isEnabled());
    }

    // Switched off and on again, the unused knob stays disabled.
    chooseType (fxFreqShifter);
    ASSERT_FALSE (panel->powerButton.getToggleState());
    panel->powerButton.triggerClick();
    ASSERT_TRUE (qvtest::waitUntil ([&] { return raw ("fx1_on") == 1.0f; }, 10000));
    panel->powerButton.triggerClick();
    ASSERT_TRUE (qvtest::waitUntil ([&] { return raw ("fx1_on") == 0.0f; }, 10000));
    panel->powerButton.triggerClick();
    ASSERT_TRUE (qvtest::waitUntil ([&] { return raw ("fx1_on") == 1.0f; }, 10000));
    EXPECT_FALSE (panel->knobs[3].isEnabled());
    EXPECT_TRUE (panel->knobs[2].isEnabled());
}

TEST_F (FxPanelRig, NoSelectionNamesNoType)
{
    // With Simple Delay selected the menu loses its selection: nothing may be read for type -1.
    chooseType (fxSimpleDelay);
    setRaw ("fx1_k3", 0.6f);
    panel->typeMenu.setSelectedId (0, juce::sendNotificationSync);
    qvtest::deliverPendingMessages();
    qvtest::pumpMessages (20);

    EXPECT_EQ (knobNames(), juce::StringArray ({ "Time", "L-R Offset", "FB", "Cutoff" }));
    EXPECT_EQ (buttonTexts(), juce::StringArray ({ "sync", "---", "---", "lphp" }));
    EXPECT_EQ (panel->mixSlider.getName(), "Mix");
    EXPECT_FLOAT_EQ (raw ("fx1_k3"), 0.6f);
    EXPECT_EQ (raw ("fx1_typ"), 0.0f);
}

TEST_F (FxPanelRig, LayoutAtTheSectionsSize)
{
    EXPECT_EQ (panel->knobArea[0], Rect (13, 15, 78, 89));
    EXPECT_EQ (panel->knobArea[1], Rect (102, 15, 78, 89));
    EXPECT_EQ (panel->knobArea[3], Rect (280, 15, 78, 89));
    EXPECT_EQ (panel->buttonArea[0], Rect (16, 110, 72, 23));
    EXPECT_EQ (panel->buttonArea[3], Rect (283, 110, 72, 23));
    EXPECT_EQ (panel->powerArea, Rect (17, 153, 27, 27));
    EXPECT_EQ (panel->menuArea, Rect (58, 151, 135, 31));
    EXPECT_EQ (panel->mixArea, Rect (204, 151, 155, 31));
    EXPECT_EQ (panel->knobs[2].getBounds(), Rect (191, 15, 78, 89));
    EXPECT_EQ (panel->typeMenu.getBounds(), panel->menuArea);

    // The same size again lays out nothing.
    panel->menuArea = {};
    panel->resized();
    EXPECT_EQ (panel->menuArea, Rect());
    panel->setSize (186, 97);
    EXPECT_EQ (panel->knobArea[0], Rect (7, 7, 39, 45));
}

TEST_F (FxPanelRig, ColoursFollowTheBaseColour)
{
    const juce::Colour b (0xffd26a59);
    panel->setBaseColour (b);

    EXPECT_EQ (panel->knobs[1].findColour (juce::Slider::thumbColourId), b.brighter (0.35f));
    EXPECT_EQ (panel->knobs[1].findColour (juce::Slider::trackColourId), b.brighter (0.4f).withAlpha ((juce::uint8) 0x8c));
    EXPECT_EQ (panel->buttons[2].findColour (juce::TextButton::textColourOffId), b.withAlpha ((juce::uint8) 79));
    EXPECT_EQ (panel->powerButton.findColour (juce::TextButton::buttonOnColourId), b.brighter (0.3f).withAlpha ((juce::uint8) 0x99));
    EXPECT_EQ (panel->typeMenu.findColour (juce::ComboBox::outlineColourId), b.withAlpha ((juce::uint8) 0x4c));
    EXPECT_EQ (panel->mixSlider.findColour (juce::Slider::thumbColourId), b.brighter (0.3f).withAlpha ((juce::uint8) 0x8c));
    EXPECT_EQ (panel->knobs[0].getLookAndFeel().findColour (juce::BubbleComponent::backgroundColourId),
               b.darker (0.7f).withAlpha ((juce::uint8) 0xbf));
    EXPECT_EQ (panel->typeMenu.getLookAndFeel().findColour (juce::PopupMenu::highlightedTextColourId).getARGB(), 0xbb000000u);
}
