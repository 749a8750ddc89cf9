#include "WidgetRig.h"
#include "editor/QvEmbeddedFonts.h"
#include "panels/QvTarvex_FilterMode_Dual_UnitPanel.h"
#include "panels/QvTarvex_FilterMode_Vowel_UnitPanel.h"

namespace
{
using qvtest::WidgetRig;
using Rect = juce::Rectangle<int>;

// The IDs a panel's controls answer to, read from its parameter bindings by driving each from the host.
struct Binding
{
    const char* parameter;
    float value;
    std::function<double()> shown;
};
} // namespace

TEST_F (WidgetRig, VowelUnitsShowTheirVowelAsAPhoneticSymbol)
{
    for (int unit = 0; unit < 3; ++unit)
    {
        const auto n = juce::String (unit + 1);
        SCOPED_TRACE ("unit " + n);
        QvTarvex_FilterMode_Vowel_UnitPanel panel (state(), unit);
        panel.setSize (223, 260);
        EXPECT_EQ (panel.titleLabel.getText(), "Formant " + n);
        EXPECT_EQ (panel.shownSymbol, "i");

        struct Case
        {
            float vowel;
            const char* symbol;
        };

        for (const auto& c : { Case { 3.0f, "A" }, Case { 9.0f, "C" }, Case { 0.0f, "i" }, Case { 5.0f, "o" } })
        {
            setRawFromHost ("vowel_v" + n + "_vowel", c.vowel);
            EXPECT_TRUE (qvtest::waitUntil ([&] { return panel.shownSymbol == c.symbol; }, 10000)) << c.vowel;
        }

        EXPECT_EQ (panel.findChildWithID ("vowel_v" + n + "_vowel"), panel.knobUnits[0]);
        EXPECT_EQ (panel.knobUnits[0]->knob->getComponentID(), "vowel");
    }
}

TEST_F (WidgetRig, VowelSymbolIndexIsLimitedToTheTenVowels)
{
    QvTarvex_FilterMode_Vowel_UnitPanel panel (state(), 0);

    struct Case
    {
        int index;
        const char* symbol;
    };

    for (const auto& c : { Case { 12, "C" }, Case { 10, "C" }, Case { -3, "i" }, Case { 7, "u" },
                           Case { std::numeric_limits<int>::min(), "i" } })
    {
        panel.showVowelName (c.index);
        EXPECT_EQ (panel.shownSymbol, c.symbol) << c.index;
    }

    // A knob value the parameter would never hold reads as the nearest vowel.
    panel.knobUnits[0]->knob->setRange (0.0, 100.0, 0.0);
    panel.knobUnits[0]->knob->setValue (42.0, juce::sendNotificationSync);
    EXPECT_EQ (panel.shownSymbol, "C");

    // Every stand-in is drawn as a phonetic symbol of its own.
    juce::StringArray drawn;

    for (auto* standIn : QvTarvex_FilterMode_Vowel_UnitPanel::vowelSymbols)
        drawn.addIfNotAlreadyThere (QvEmbeddedFonts::phoneticSymbolFor (standIn));

    EXPECT_EQ (drawn.size(), 10);
}

TEST_F (WidgetRig, VowelUnitBindsItsControls)
{
    QvTarvex_FilterMode_Vowel_UnitPanel panel (state(), 1);

    const Binding bindings[] = {
        { "vowel_v2_pan", 0.25f, [&] { return panel.knobUnits[1]->knob->getValue(); } },
        { "vowel_v2_lev_mod1", 0.75f, [&] { return panel.knobUnits[2]->depthPanel->knobs[0].getValue(); } },
        { "vowel_v2_reso", 0.125f, [&] { return panel.resoKnob.getValue(); } },
        { "vowel_v2_smth", 0.625f, [&] { return panel.smoothBox.getValue(); } },
        { "vowel_v2_onoff", 0.0f, [&] { return panel.powerButton.getToggleState() ? 1.0 : 0.0; } },
        { "vowel_v2_onoff", 1.0f, [&] { return panel.powerButton.getToggleState() ? 1.0 : 0.0; } },
        { "vowel_v2_char", 2.0f, [&] { return panel.characterMenu.getSelectedId() - 1.0; } },
        { "vowel_v2_char", 0.0f, [&] { return panel.characterMenu.getSelectedId() - 1.0; } },
    };

    for (const auto& b : bindings)
    {
        setRawFromHost (b.parameter, b.value);
        EXPECT_TRUE (qvtest::waitUntil ([&] { return std::abs (b.shown() - b.value) < 1e-6; }, 10000)) << b.parameter << " " << b.value;
    }

    EXPECT_EQ (panel.characterMenu.getText(), "1");
    EXPECT_EQ (panel.characterMenu.getName(), "Offset Range");
    EXPECT_EQ (panel.characterMenu.getTooltip(), "Character  :  changes the sound character");
    EXPECT_EQ (panel.smoothBox.getName(), "Percent");
    EXPECT_EQ (panel.resoKnob.getTooltip(), "Reso  :  sets the resonance at the cutoff frequency");

    panel.characterMenu.setSelectedId (3);
    EXPECT_TRUE (qvtest::waitUntil ([&] { return raw ("vowel_v2_char") == 2.0f; }, 10000));
    EXPECT_EQ (panel.characterMenu.getText(), "3");
}

TEST (QvTarvex_FilterMode_Vowel_UnitPanel, LayoutAndColours)
{
    QvtarvexAudioProcessor processor;
    QvTarvex_FilterMode_Vowel_UnitPanel panel (processor.getValueTreeState(), 0);
    panel.setSize (223, 260);

    EXPECT_EQ (panel.captionArea[0], Rect (3, 2, 55, 18));
    EXPECT_EQ (panel.characterMenu.getBounds(), Rect (65, 11, 37, 20));
    EXPECT_EQ (panel.captionArea[1], Rect (112, 2, 48, 18));
    EXPECT_EQ (panel.smoothBox.getBounds(), Rect (167, 11, 47, 20));
    EXPECT_EQ (panel.powerButton.getBounds(), Rect (7, 52, 25, 25));
    EXPECT_EQ (panel.titleLabel.getBounds(), Rect (39, 51, 89, 27));
    EXPECT_EQ (panel.knobUnits[0]->getBounds(), Rect (75, 96, 73, 111));
    EXPECT_EQ (panel.knobUnits[1]->getBounds(), Rect (7, 166, 57, 88));
    EXPECT_EQ (panel.knobUnits[2]->getBounds(), Rect (159, 166, 57, 88));
    EXPECT_EQ (panel.symbolArea, Rect (81, 218, 61, 33));
    EXPECT_EQ (panel.resoKnob.getBounds(), Rect (154, 58, 63, 70));

    const juce::Colour b (0xffd2c259);
    panel.setBaseColour (b);
    EXPECT_EQ (panel.knobUnits[2]->knob->findColour (juce::Slider::thumbColourId), b);
    EXPECT_EQ (panel.resoKnob.findColour (juce::Slider::thumbColourId), b);
    EXPECT_EQ (panel.characterMenu.findColour (juce::ComboBox::textColourId), b.brighter (0.2f));
    EXPECT_EQ (panel.smoothBox.findColour (juce::Slider::textBoxTextColourId), b.brighter (0.2f));
    EXPECT_EQ (panel.powerButton.findColour (juce::TextButton::buttonOnColourId), b.brighter (0.15f));
    EXPECT_EQ (panel.characterMenu.getLookAndFeel().findColour (juce::PopupMenu::textColourId),
               b.brighter (0.9f).withAlpha ((juce::uint8) 0xb3));
}

TEST_F (WidgetRig, DualFilterUnitsBindTheirFilter)
{
    for (int unit = 0; unit < 2; ++unit)
    {
        const auto prefix = "dual_f" + juce::String (unit + 1) + "_";
        SCOPED_TRACE (prefix);
        QvTarvex_FilterMode_Dual_UnitPanel panel (state(), unit);
        EXPECT_EQ (panel.titleLabel.getText(), "Filter " + juce::String (unit + 1));

        const char* parts[] = { "cf", "pan", "level", "offset" };

        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (panel.knobUnits[i]->getComponentID(), prefix + parts[i]);

        const Binding bindings[] = {
            { "cf_mod1", 0.3f, [&] { return panel.knobUnits[0]->depthPanel->knobs[0].getValue(); } },
            { "offset", 0.9f, [&] { return panel.knobUnits[3]->knob->getValue(); } },
            { "reso", 0.4f, [&] { return panel.resoKnob.getValue(); } },
            { "drive", 0.6f, [&] { return panel.driveBox.getValue(); } },
            { "smth", 0.7f, [&] { return panel.smoothBox.getValue(); } },
            { "onoff", 0.0f, [&] { return panel.powerButton.getToggleState() ? 1.0 : 0.0; } },
            { "slope", 1.0f, [&] { return (double) panel.slopeButton.getSelectedIndex(); } },
            { "type", 1.0f, [&] { return (double) panel.typeButton.getSelectedIndex(); } },
        };

        for (const auto& b : bindings)
        {
            setRawFromHost (prefix + b.parameter, b.value);
            EXPECT_TRUE (qvtest::waitUntil ([&] { return std::abs (b.shown() - b.value) < 1e-6; }, 10000)) << b.parameter;
        }

        // Off, the filter's controls stay usable.
        EXPECT_FALSE (panel.powerButton.getToggleState());

        for (auto* c : panel.getChildren())
            EXPECT_TRUE (c->isEnabled());

        panel.typeButton.buttons[0]->triggerClick();
        EXPECT_TRUE (qvtest::waitUntil ([&] { return raw (prefix + "type") == 0.0f; }, 10000));
    }

    // The other filter's parameters stayed untouched by filter 2's panel.
    EXPECT_EQ (raw ("dual_f1_type"), 0.0f);
}

TEST (QvTarvex_FilterMode_Dual_UnitPanel, LayoutNamesAndColours)
{
    QvtarvexAudioProcessor processor;
    QvTarvex_FilterMode_Dual_UnitPanel panel (processor.getValueTreeState(), 0);
    panel.setSize (336, 218);

    EXPECT_EQ (panel.titleLabel.getBounds(), Rect (37, 7, 72, 24));
    EXPECT_EQ (panel.powerButton.getBounds(), Rect (7, 8, 22, 22));
    EXPECT_EQ (panel.knobUnits[0]->getBounds(), Rect (124, 20, 88, 132));
    EXPECT_EQ (panel.slopeButton.getBounds(), Rect (124, 160, 88, 25));
    EXPECT_EQ (panel.typeButton.getBounds(), Rect (124, 189, 88, 25));
    EXPECT_EQ (panel.knobUnits[1]->getBounds(), Rect (20, 116, 66, 100));
    EXPECT_EQ (panel.knobUnits[2]->getBounds(), Rect (250, 116, 66, 100));
    EXPECT_EQ (panel.knobUnits[3]->getBounds(), Rect (250, 5, 66, 100));
    EXPECT_EQ (panel.resoKnob.getBounds(), Rect (7, 40, 102, 18));
    EXPECT_EQ (panel.driveBox.getBounds(), Rect (7, 67, 102, 18));
    EXPECT_EQ (panel.smoothBox.getBounds(), Rect (7, 94, 102, 18));

    // Narrower than about 1.08 times its height, the number-box column vanishes.
    panel.setSize (200, 190);
    EXPECT_EQ (panel.resoKnob.getWidth(), 0);

    EXPECT_EQ (panel.smoothBox.getName(), "Dual Smth");
    EXPECT_EQ (panel.driveBox.getTooltip(), "Drive  :  sets the drive level");
    EXPECT_EQ (panel.powerButton.getTooltip(), "Filter ON/OFF  :  toggles the filter on / off states");
    EXPECT_EQ (panel.knobUnits[0]->knob->getTooltip(), "Cutoff :  sets the cutoff frequency of the filter");

    const juce::Colour b (0xff5967d2);
    panel.setBaseColour (b);
    EXPECT_EQ (panel.driveBox.findColour (juce::Slider::textBoxTextColourId), b.brighter (0.2f));
    EXPECT_EQ (panel.powerButton.findColour (juce::TextButton::textColourOffId), b.withAlpha ((juce::uint8) 0xb3));
    EXPECT_EQ (panel.typeButton.buttons[0]->findColour (juce::TextButton::textColourOnId), b.brighter (0.1f));
    EXPECT_EQ (panel.knobUnits[3]->depthPanel->knobs[0].findColour (juce::Slider::thumbColourId), b.brighter (0.1f));
}
