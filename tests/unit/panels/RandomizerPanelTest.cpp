// The randomizer section on the real processor's parameters.
#include "WidgetRig.h"
#include "panels/QvTarvex_RandomizerPanel.h"
#include "support/LookRig.h"

namespace
{
using qvtest::WidgetRig;
using Rect = juce::Rectangle<int>;

const char* const sections[] = { "filt", "amp", "mod1", "mod2", "fx1", "fx2" };
const char* const rangeIds[] = { "rndrg_f", "rndrg_a", "rndrg_m1", "rndrg_m2", "rndrg_f1", "rndrg_f2" };
const char* const captionTexts[] = { "Filter", "AmpPan", "Mod1", "Mod2", "FX1", "FX2" };
} // namespace

TEST_F (WidgetRig, RandomizerBindsRangesAndOptionsBothWays)
{
    qvtest::ClickCounter clicks;
    struct SliderCounter : juce::Slider::Listener
    {
        void sliderValueChanged (juce::Slider* s) override { lastId = s->getComponentID(); }
        juce::String lastId;
    } sliderClicks;

    QvTarvex_RandomizerPanel panel (state(), &sliderClicks, &clicks);
    panel.setSize (472, 89);

    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE (rangeIds[i]);
        auto* box = dynamic_cast<juce::Slider*> (panel.findChildWithID (juce::String ("rndrange_") + sections[i]));
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box, &panel.rangeBoxes[(size_t) i]);
        EXPECT_EQ (box->getName(), "Rnd Range");
        EXPECT_EQ (box->getTooltip(), "Rnd Range  :  sets the randomize range of the target section");
        EXPECT_EQ (box->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NoCursor));
        EXPECT_EQ (box->getValue(), 1.0);

        setRawFromHost (rangeIds[i], 0.37f);
        EXPECT_TRUE (qvtest::waitUntil ([&] { return std::abs (box->getValue() - 0.37) < 1e-6; }, 10000));
        EXPECT_NEAR (panel.rangeBoxes[(size_t) ((i + 1) % 6)].getValue(), i == 5 ? 0.47 : 1.0, 1e-3) << "only its own box";

        // A drag upwards widens the range; the editor's slider listener hears it.
        qvtest::dragBy (*box, 0.0f, -25.0f);
        EXPECT_NEAR (raw (rangeIds[i]), 0.47f, 1e-3f);
        EXPECT_EQ (sliderClicks.lastId, box->getComponentID());

        // The pair's buttons are named for the editor, which gets their clicks.
        auto& pair = panel.sectionButtons[(size_t) i];
        EXPECT_EQ (pair.buttons[0].getComponentID(), juce::String ("rnd_") + sections[i]);
        EXPECT_EQ (pair.buttons[1].getComponentID(), juce::String ("clr_") + sections[i]);
        pair.buttons[1].triggerClick();
        EXPECT_TRUE (qvtest::waitUntil ([&] { return clicks.lastId == juce::String ("clr_") + sections[i]; }, 10000));
        EXPECT_EQ (panel.captions[(size_t) i].getText(), captionTexts[i]);
    }

    struct Option { const char* text; const char* id; const char* tooltip; };
    const Option options[] = {
        { "Mod Depth", "rndopt_m", "Rnd Option Button  :  toggles whether modulation depth knobs will be affected by randomize" },
        { "FX Type", "rndopt_f", "Rnd Option Button  :  toggles whether fx type will be affected by randomize" },
    };

    for (const auto& o : options)
    {
        SCOPED_TRACE (o.id);
        auto& button = *qvtest::findButton (panel, o.text);
        EXPECT_EQ (button.getTooltip(), o.tooltip);
        EXPECT_EQ (button.getRadioGroupId(), 0);
        ASSERT_FALSE (button.getToggleState());

        button.triggerClick();
        EXPECT_TRUE (qvtest::waitUntil ([&] { return raw (o.id) == 1.0f; }, 10000));
        setRawFromHost (o.id, 0.0f);
        EXPECT_TRUE (qvtest::waitUntil ([&] { return ! button.getToggleState(); }, 10000));
    }

    EXPECT_EQ (raw ("rndopt_m"), 0.0f);
    EXPECT_EQ (raw ("rndopt_f"), 0.0f);
}

TEST_F (WidgetRig, RandomizerWithoutListenersAndItsSharedCaptionLook)
{
    auto first = std::make_unique<QvTarvex_RandomizerPanel> (state(), nullptr, nullptr);

    // Clicks without a listener do nothing.
    const auto before = raw ("fx1_k1");
    first->sectionButtons[4].buttons[0].triggerClick();
    qvtest::deliverPendingMessages();   // the click itself
    qvtest::pumpMessages (20);
    EXPECT_EQ (raw ("fx1_k1"), before);

    // Every randomizer panel in the process draws its captions with one look, kept while one lives.
    juce::LookAndFeel* look = &first->captions[0].getLookAndFeel();
    EXPECT_NE (dynamic_cast<QvTarvex_CLAF_RndParamLabel*> (look), nullptr);
    auto second = std::make_unique<QvTarvex_RandomizerPanel> (state(), nullptr, nullptr);
    EXPECT_EQ (&second->captions[5].getLookAndFeel(), look);

    const juce::SharedResourcePointer<QvTarvex_CLAF_RndParamLabel> probe;
    EXPECT_EQ (&probe.get(), look);
    EXPECT_EQ (probe.getReferenceCount(), 3);
    first.reset();
    EXPECT_EQ (probe.getReferenceCount(), 2);
    second.reset();
    EXPECT_EQ (probe.getReferenceCount(), 1);
}

TEST (QvTarvex_RandomizerPanel, LayoutsAtTwoSizes)
{
    QvtarvexAudioProcessor processor;
    QvTarvex_RandomizerPanel panel (processor.getValueTreeState(), nullptr, nullptr);

    struct Case
    {
        int w, h;
        Rect title, option0, option1;
        int x0, step, width, captionY, captionH, pairY, pairH, rangeY, rangeH;
    };

    const Case cases[] = {
        { 472, 89, { 5, 9, 91, 31 }, { 19, 45, 63, 20 }, { 19, 66, 63, 20 }, 108, 60, 55, 11, 19, 37, 19, 66, 15 },
        { 944, 178, { 11, 19, 181, 62 }, { 39, 91, 125, 39 }, { 39, 132, 125, 39 }, 217, 120, 110, 23, 39, 76, 38, 135, 28 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        panel.setSize (c.w, c.h);
        EXPECT_EQ (panel.title.getBounds(), c.title);
        EXPECT_EQ (panel.optionSwitches[0].getBounds(), c.option0);
        EXPECT_EQ (panel.optionSwitches[1].getBounds(), c.option1);

        for (int i = 0; i < 6; ++i)
        {
            const int x = c.x0 + i * c.step;
            EXPECT_EQ (panel.captions[(size_t) i].getBounds(), Rect (x, c.captionY, c.width, c.captionH)) << i;
            EXPECT_EQ (panel.sectionButtons[(size_t) i].getBounds(), Rect (x, c.pairY, c.width, c.pairH)) << i;
            EXPECT_EQ (panel.rangeBoxes[(size_t) i].getBounds(), Rect (x, c.rangeY, c.width, c.rangeH)) << i;
        }
    }

    // Too low for the range boxes: they start at their bottom limit with no height.
    panel.setSize (472, 2);
    EXPECT_EQ (panel.rangeBoxes[0].getBounds(), Rect (108, 1, 55, 0));
}

TEST_F (WidgetRig, RandomizerColoursFollowTheBaseColour)
{
    qvtest::ScopedMainLook mainLook;
    QvTarvex_RandomizerPanel panel (state(), nullptr, nullptr);
    panel.setSize (472, 89);

    // Before the first colours the range boxes show the panel's fill.
    EXPECT_EQ (panel.rangeBoxes[0].findColour (juce::Slider::backgroundColourId), juce::Colour (0xff2f3337));

    for (const juce::Colour base : { juce::Colour (0xff59bed2), juce::Colour (0xff30d060) })
    {
        SCOPED_TRACE (base.toDisplayString (true));
        panel.setBaseColour (base);

        for (size_t i = 0; i < 6; ++i)
        {
            EXPECT_EQ (panel.captions[i].findColour (juce::Label::backgroundColourId), base.brighter (0.3f));
            EXPECT_EQ (panel.captions[i].findColour (juce::Label::textColourId), juce::Colour (0xff2f3337).darker (0.1f));
            EXPECT_EQ (panel.rangeBoxes[i].findColour (juce::Slider::backgroundColourId), juce::Colour (0x00161616));
            EXPECT_EQ (panel.rangeBoxes[i].findColour (juce::Slider::textBoxOutlineColourId), base);
            EXPECT_EQ (panel.rangeBoxes[i].findColour (juce::Slider::textBoxTextColourId), base.brighter (0.2f));
            EXPECT_EQ (panel.sectionButtons[i].baseColour, base);
        }

        for (auto& s : panel.optionSwitches)
        {
            EXPECT_EQ (s.findColour (juce::TextButton::buttonOnColourId).getAlpha(), 0);
            EXPECT_EQ (s.findColour (juce::TextButton::buttonColourId).getAlpha(), 0);
            EXPECT_EQ (s.findColour (juce::TextButton::textColourOnId), base.brighter (0.1f));
            EXPECT_EQ (s.findColour (juce::TextButton::textColourOffId), juce::Colour (0xff757575));
        }

        // The caption boxes are filled with their shade.
        const auto image = qvtest::paintToImage (panel);
        EXPECT_EQ (image.getPixelAt (panel.captions[2].getX() + 1, panel.captions[2].getY() + 1), base.brighter (0.3f));
    }

    EXPECT_EQ (juce::Colour (0xff59bed2).brighter (0.3f), juce::Colour (0xff7fcddc));
}
