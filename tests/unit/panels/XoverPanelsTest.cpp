#include "WidgetRig.h"
#include "panels/QvTarvex_FilterMode_Xover_BandUnit.h"
#include "panels/QvTarvex_FilterMode_Xover_XFreqPanel.h"

namespace
{
using qvtest::WidgetRig;
using Rect = juce::Rectangle<int>;
} // namespace

TEST_F (WidgetRig, CrossoverReadoutsFollowTheKnobs)
{
    QvTarvex_FilterMode_Xover_XFreqPanel panel;
    EXPECT_EQ (panel.freqLabels[0].getText(), "50Hz") << "before binding the knobs are at 0";
    EXPECT_EQ (panel.freqLabels[1].getText(), "1400Hz");

    panel.attach (state(), "xover_xfreq_lowmid", "xover_xfreq_midhigh");
    EXPECT_EQ (panel.freqLabels[0].getText(), "254.95Hz") << "the parameters' defaults";
    EXPECT_EQ (panel.freqLabels[1].getText(), "4427.19Hz");

    struct Case
    {
        const char* id;
        float value;
        int readout;
        const char* text;
    };

    const Case cases[] = {
        { "xover_xfreq_lowmid", 0.0f, 0, "50Hz" },
        { "xover_xfreq_lowmid", 1.0f, 0, "1300Hz" },
        { "xover_xfreq_midhigh", 0.0f, 1, "1400Hz" },
        { "xover_xfreq_midhigh", 1.0f, 1, "14000Hz" },
        { "xover_xfreq_lowmid", 0.5f, 0, "254.95Hz" },
    };

    for (const auto& c : cases)
    {
        setRawFromHost (c.id, c.value);
        EXPECT_TRUE (qvtest::waitUntil ([&] { return panel.freqLabels[(size_t) c.readout].getText() == c.text; }, 10000))
            << c.id << " " << c.value << ": " << panel.freqLabels[(size_t) c.readout].getText();
    }

    // Five integer digits keep one decimal: six significant digits.
    setRawFromHost ("xover_xfreq_midhigh", 0.9f);
    EXPECT_TRUE (qvtest::waitUntil ([&] { return panel.freqLabels[1].getText() != "14000Hz"; }, 10000));
    const auto text = panel.freqLabels[1].getText();
    EXPECT_EQ (text.length(), 9) << text;
    EXPECT_EQ (text[5], '.') << text;
    EXPECT_TRUE (text.endsWith ("Hz")) << text;

    // A drag on the knob moves the parameter and the readout.
    panel.setSize (681, 49);
    qvtest::dragBy (panel.xfreqKnobs[0], -125.0f, 0.0f);
    EXPECT_FLOAT_EQ (raw ("xover_xfreq_lowmid"), 0.0f);
    EXPECT_EQ (panel.freqLabels[0].getText(), "50Hz");

    // Other indices do nothing.
    panel.updateFreqLabel (2, 0.5f);
    panel.updateFreqLabel (-1, 0.5f);
}

TEST (QvTarvex_FilterMode_Xover_XFreqPanel, LayoutAndColours)
{
    QvTarvex_FilterMode_Xover_XFreqPanel panel;
    panel.setSize (681, 49);

    EXPECT_EQ (panel.xfreqKnobs[0].getBounds(), Rect (131, 19, 68, 68));
    EXPECT_EQ (panel.xfreqKnobs[1].getBounds(), Rect (481, 19, 68, 68));
    EXPECT_EQ (panel.textArea[0], Rect (260, 19, 73, 24));
    EXPECT_EQ (panel.textArea[1], Rect (346, 19, 73, 24));
    EXPECT_EQ (panel.freqLabels[0].getBounds(), Rect (15, 17, 99, 30));
    EXPECT_EQ (panel.freqLabels[1].getBounds(), Rect (566, 17, 99, 30));
    EXPECT_EQ (panel.xfreqKnobs[1].getComponentID(), "xfreq2");
    EXPECT_EQ (panel.xfreqKnobs[0].getTooltip(), "Cross Freq ( Low / Mid )  :  sets the crossover frequency");
    EXPECT_FLOAT_EQ (panel.xfreqKnobs[0].getRotaryParameters().startAngleRadians, 4.712389f);

    const juce::Colour b (0xffc85a7a);
    panel.setBaseColour (b);
    EXPECT_EQ (panel.xfreqKnobs[1].findColour (juce::Slider::thumbColourId), b.brighter (0.3f));
    EXPECT_EQ (panel.bandGradient.getColourAtPosition (0.5), b.withAlpha ((juce::uint8) 0x33));
    EXPECT_EQ (panel.bandGradient.getColourAtPosition (0.3), b.brighter (0.5f));
    EXPECT_EQ (panel.bandGradient.getColourAtPosition (0.0), b.darker (0.12f).withAlpha ((juce::uint8) 0x21));
}

TEST_F (WidgetRig, CrossoverBandUnitsBindTheirBand)
{
    const char* words[] = { "low", "mid", "high" };
    const char* titles[] = { "LOW", "MID", "HIGH" };
    const char* parts[] = { "drive", "pan", "mix", "level", "width" };
    const char* names[] = { "Drive", "Pan", "Dry/Wet", "Level", "Width" };

    for (int band = 0; band < 3; ++band)
    {
        SCOPED_TRACE (words[band]);
        QvTarvex_FilterMode_Xover_BandUnit unit (state(), band);
        EXPECT_EQ (unit.titleLabel.getText(), titles[band]);
        ASSERT_EQ (unit.knobUnits.size(), 5);

        for (int i = 0; i < 5; ++i)
        {
            const auto id = juce::String ("xover_") + words[band] + "_" + parts[i];
            auto& knobUnit = *unit.knobUnits[i];
            EXPECT_EQ (knobUnit.getComponentID(), id);
            EXPECT_EQ (knobUnit.knob->getName(), names[i]);

            setRawFromHost (id + "_mod2", 0.875f);
            EXPECT_TRUE (qvtest::waitUntil ([&] { return knobUnit.depthPanel->knobs[1].getValue() == 0.875; }, 10000)) << id;
        }

        setRawFromHost (juce::String ("xover_") + words[band] + "_byp", 1.0f);
        EXPECT_TRUE (qvtest::waitUntil ([&] { return unit.msbButton.buttons[2]->getToggleState(); }, 10000));
        EXPECT_FALSE (unit.msbButton.buttons[0]->getToggleState());
    }
}

TEST (QvTarvex_FilterMode_Xover_BandUnit, LayoutAtTheModePanelsSizes)
{
    struct Case
    {
        int width, height;
        Rect title, drive, pan, dryWet, level, width_, toggles;
    };

    const Case cases[] = {
        { 222, 206, { 80, 8, 62, 32 }, { 76, 53, 70, 108 }, { 159, 6, 58, 91 }, { 5, 109, 58, 91 }, { 159, 109, 58, 91 },
          { 5, 6, 58, 91 }, { 76, 168, 70, 26 } },
        { 209, 187, { 72, 7, 65, 29 }, { 72, 48, 65, 100 }, { 149, 5, 53, 85 }, { 7, 99, 53, 85 }, { 149, 99, 53, 85 },
          { 7, 5, 53, 85 }, { 72, 155, 65, 21 } },
    };

    QvtarvexAudioProcessor processor;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        QvTarvex_FilterMode_Xover_BandUnit unit (processor.getValueTreeState(), 1);
        unit.setSize (c.width, c.height);
        EXPECT_EQ (unit.titleLabel.getBounds(), c.title);
        EXPECT_EQ (unit.knobUnits[0]->getBounds(), c.drive);
        EXPECT_EQ (unit.knobUnits[1]->getBounds(), c.pan);
        EXPECT_EQ (unit.knobUnits[2]->getBounds(), c.dryWet);
        EXPECT_EQ (unit.knobUnits[3]->getBounds(), c.level);
        EXPECT_EQ (unit.knobUnits[4]->getBounds(), c.width_);
        EXPECT_EQ (unit.msbButton.getBounds(), c.toggles);
    }

    // A unit much taller than wide has no room for its title.
    QvTarvex_FilterMode_Xover_BandUnit tall (processor.getValueTreeState(), 0);
    tall.setSize (100, 140);
    EXPECT_EQ (tall.titleArea.getWidth(), 0);

    // The colour reaches every knob unit and the toggles.
    const juce::Colour b (0xff8fd259);
    tall.setBaseColour (b);
    EXPECT_EQ (tall.knobUnits[4]->knob->findColour (juce::Slider::thumbColourId), b);
    EXPECT_EQ (tall.msbButton.buttons[1]->findColour (juce::TextButton::textColourOnId), b.brighter (0.2f));
}
