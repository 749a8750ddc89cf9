#include "WidgetRig.h"
#include "panels/QvTarvex_KnobUnitWithModPanel.h"
#include "processor/QvParamTable.h"

namespace
{
using qvtest::WidgetRig;
using Unit = QvTarvex_KnobUnitWithModPanel;
using Rect = juce::Rectangle<int>;

// One unit of each builder, as the builders' row tables name them.
const Unit::Row builderRows[] = {
    { "Amp", "AMP  :   sets the amp level of filter output", false, "filt_amp", nullptr },
    { "Pan", "Pan  :   sets the pan position of filter output", true, "filt_pan", nullptr },
    { "Cutoff", "", false, "svf_cf", nullptr },
    { "LFO", "", false, "reso_lfo_dep", nullptr },
    { "EnvF", "", true, "reso_envf_dep", nullptr },
    { "Dry/Wet", "", true, "xover_low_mix", nullptr },
    { "Level", "", true, "vowel_v3_lev", nullptr },
    { "Offset", "", true, "dual_f2_offset", nullptr },
};
} // namespace

TEST (QvTarvex_KnobUnitWithModPanel, DepthIdsAreTheTablesDepthRows)
{
    // Every depth parameter sits in the two rows after its parameter; the rule must find each of them.
    const QvParamTable table;
    int depths = 0;

    for (int i = 1; i + 1 < table.paramIds.size(); ++i)
    {
        const auto& id = table.paramIds[i];

        if (! (id.endsWith ("_mod1") || id == "filt_amp_m1" || id == "filt_pan_m1"))
            continue;

        const auto ids = Unit::idsFor (table.paramIds[i - 1]);
        EXPECT_EQ (ids.depth1, id) << table.paramIds[i - 1];
        EXPECT_EQ (ids.depth2, table.paramIds[i + 1]) << table.paramIds[i - 1];
        ++depths;
    }

    EXPECT_EQ (depths, 43);

    const auto amp = Unit::idsFor ("filt_amp");
    EXPECT_EQ (amp.depth1, "filt_amp_m1");
    EXPECT_EQ (amp.depth2, "filt_amp_m2");
    EXPECT_EQ (Unit::idsFor ("reso_lfo_dep").depth1, "reso_lfodep_mod1");
    EXPECT_EQ (Unit::idsFor ("svf_cf").depth2, "svf_cf_mod2");
}

TEST_F (WidgetRig, KnobUnitsBindTheirThreeParametersBothWays)
{
    QvTarvex_GuiCommon panel;
    juce::OwnedArray<Unit> units;
    Unit::addUnits (panel, units, state(), "", builderRows);
    ASSERT_EQ (units.size(), (int) std::size (builderRows));

    for (int i = 0; i < units.size(); ++i)
    {
        auto& unit = *units[i];
        const auto& row = builderRows[i];
        const auto ids = Unit::idsFor (row.parameter);
        SCOPED_TRACE (row.parameter);

        EXPECT_EQ (unit.getParentComponent(), &panel);
        EXPECT_EQ (unit.getComponentID(), row.parameter);
        EXPECT_EQ (unit.knob->getName(), row.name);
        EXPECT_EQ (unit.knob->getTooltip(), row.tooltip);
        EXPECT_EQ (dynamic_cast<QvTarvex_GuiCommon::SnapSlider_Center*> (unit.knob.get()) != nullptr, row.centreSnapping);

        // Host to knobs.
        setRawFromHost (ids.parameter, 0.25f);
        setRawFromHost (ids.depth1, 0.75f);
        setRawFromHost (ids.depth2, 0.125f);
        EXPECT_TRUE (qvtest::waitUntil ([&] { return unit.knob->getValue() == 0.25 && unit.depthPanel->knobs[0].getValue() == 0.75
                                                    && unit.depthPanel->knobs[1].getValue() == 0.125; }, 10000));

        // Knobs to parameters: each drag moves only its own parameter.
        unit.setSize (50, 70);
        qvtest::dragBy (*unit.knob, 25.0f, 0.0f);
        EXPECT_FLOAT_EQ (raw (ids.parameter), 0.35f);
        qvtest::dragBy (unit.depthPanel->knobs[0], 0.0f, 25.0f);
        EXPECT_FLOAT_EQ (raw (ids.depth1), 0.65f);
        qvtest::dragBy (unit.depthPanel->knobs[1], -25.0f, 0.0f);
        EXPECT_FLOAT_EQ (raw (ids.depth2), 0.025f);
        EXPECT_FLOAT_EQ (raw (ids.parameter), 0.35f);
        EXPECT_FLOAT_EQ (raw (ids.depth1), 0.65f);
    }
}

TEST_F (WidgetRig, DepthKnobsSnapOntoTheCentre)
{
    QvTarvex_GuiCommon panel;
    juce::OwnedArray<Unit> units;
    Unit::addUnits (panel, units, state(), "", builderRows);
    auto& depth = units[1]->depthPanel->knobs[0];   // "filt_pan_m1"
    depth.setSize (12, 12);

    struct Case
    {
        float pixels;     // 250 pixels span the range
        float expected;
    };

    const Case cases[] = { { 0.1f, 0.5f }, { -0.2f, 0.5f }, { 0.3f, 0.5012f }, { -0.3f, 0.4988f } };

    for (const auto& c : cases)
    {
        setRaw ("filt_pan_m1", 0.5f);
        ASSERT_TRUE (qvtest::waitUntil ([&] { return depth.getValue() == 0.5; }, 10000));
        qvtest::dragBy (depth, c.pixels, 0.0f);

        if (c.expected == 0.5f)
            EXPECT_EQ (raw ("filt_pan_m1"), 0.5f) << c.pixels;
        else
            EXPECT_NEAR (raw ("filt_pan_m1"), c.expected, 1e-6) << c.pixels;
    }
}

TEST_F (WidgetRig, CentreSnappingKnobsSnapInsideTheBandOnly)
{
    QvTarvex_GuiCommon panel;
    juce::OwnedArray<Unit> units;
    Unit::addUnits (panel, units, state(), "", builderRows);

    struct Case
    {
        int unit;          // into builderRows
        float pixels;
        float expected;
    };

    const Case cases[] = {
        { 1, 5.0f, 0.5f },      // pan: 0.52 snaps
        { 1, -7.0f, 0.5f },     // 0.472 snaps
        { 1, 8.0f, 0.532f },    // outside the band
        { 1, -8.0f, 0.468f },
        { 7, 7.0f, 0.5f },      // offset: 0.528 snaps
        { 0, 5.0f, 0.52f },     // amp: no detent
        { 2, -5.0f, 0.48f },    // cutoff: no detent
    };

    for (const auto& c : cases)
    {
        auto& unit = *units[c.unit];
        const auto id = builderRows[c.unit].parameter;
        SCOPED_TRACE (juce::String (id) + " " + juce::String (c.pixels));
        unit.setSize (50, 70);
        setRaw (id, 0.5f);
        ASSERT_TRUE (qvtest::waitUntil ([&] { return unit.knob->getValue() == 0.5; }, 10000));
        qvtest::dragBy (*unit.knob, c.pixels, 0.0f);
        EXPECT_NEAR (raw (id), c.expected, 1e-6);
    }
}

TEST (QvTarvex_KnobUnitWithModPanel, LayoutAtTheWorkedExamples)
{
    struct Case
    {
        int width, height;
        Rect knob, depthPanel, depth1, depth2;
    };

    const Case cases[] = {
        { 50, 70, { 2, 2, 46, 50 }, { 0, 55, 50, 14 }, { 10, 1, 12, 12 }, { 28, 1, 12, 12 } },
        // The amp/pan panel's units at the editor's base size.
        { 82, 121, { 2, 2, 78, 85 }, { 0, 93, 82, 27 }, { 11, 1, 25, 25 }, { 46, 1, 25, 25 } },
        // Too short for its knob: the depth panel keeps to the last pixel row.
        { 50, 40, { 2, 2, 46, 50 }, { 0, 39, 50, 0 }, { 22, 1, 0, 0 }, { 28, 1, 0, 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        Unit unit ("Amp", {}, false);
        unit.setSize (c.width, c.height);
        EXPECT_EQ (unit.knob->getBounds(), c.knob);
        EXPECT_EQ (unit.depthPanel->getBounds(), c.depthPanel);
        EXPECT_EQ (unit.depthPanel->knobs[0].getBounds(), c.depth1);
        EXPECT_EQ (unit.depthPanel->knobs[1].getBounds(), c.depth2);
    }
}

TEST (QvTarvex_KnobUnitWithModPanel, ColoursAndDepthKnobSetUp)
{
    Unit unit ("Pan", "Pan", true);
    const juce::Colour base (0xff59bed2), other (0xff9a59d2);
    auto& depth = unit.depthPanel->knobs[1];

    EXPECT_EQ (unit.knob->findColour (juce::Slider::thumbColourId), base.darker (0.1f)) << "as built";
    EXPECT_EQ (depth.getName(), "2");
    EXPECT_EQ (depth.getTooltip(), "modulation depth");
    EXPECT_FLOAT_EQ (depth.getRotaryParameters().startAngleRadians, 3.2986722f);
    EXPECT_FLOAT_EQ (depth.getRotaryParameters().endAngleRadians, 9.2676983f);
    EXPECT_EQ (depth.findColour (juce::Slider::trackColourId), base.brighter (0.1f));
    EXPECT_EQ (depth.findColour (juce::Slider::rotarySliderOutlineColourId).getARGB(), 0xffffffffu);
    EXPECT_EQ (depth.findColour (juce::Slider::textBoxTextColourId).getARGB(), 0xff969696u);

    unit.setBaseColour (other);
    EXPECT_EQ (unit.knob->findColour (juce::Slider::thumbColourId), other);
    EXPECT_EQ (unit.knob->findColour (juce::Slider::textBoxOutlineColourId), other);
    EXPECT_EQ (depth.findColour (juce::Slider::thumbColourId), other.brighter (0.1f));
    EXPECT_EQ (depth.findColour (juce::Slider::trackColourId), other.brighter (0.1f));
    EXPECT_EQ (depth.findColour (juce::Slider::textBoxHighlightColourId), other.withAlpha ((juce::uint8) 0x4c));
    EXPECT_EQ (unit.depthPanel->baseColour, other);
}

TEST_F (WidgetRig, KnobListenerHearsTheKnob)
{
    struct Listener : juce::Slider::Listener
    {
        void sliderValueChanged (juce::Slider* s) override { last = s->getComponentID(); }
        juce::String last;
    } listener;

    Unit unit ("Vowel", {}, false);
    unit.addKnobListener (&listener, "vowel");
    unit.attach (state(), Unit::idsFor ("vowel_v1_vowel"));
    EXPECT_EQ (unit.knob->getComponentID(), "vowel");

    setRawFromHost ("vowel_v1_vowel", 3.0f);
    EXPECT_TRUE (qvtest::waitUntil ([&] { return listener.last == "vowel"; }, 10000));
    EXPECT_EQ (unit.knob->getValue(), 3.0);

    // Binding again replaces the bindings rather than adding to them.
    unit.attach (state(), Unit::idsFor ("vowel_v2_vowel"));
    EXPECT_EQ (unit.depthPanel->attachments.size(), 2);
}
