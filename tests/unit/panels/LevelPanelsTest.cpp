// The input and output sections and their level meters on the real processor's parameters.
#include "WidgetRig.h"
#include "panels/QvTarvex_InputPanel.h"
#include "panels/QvTarvex_OutputPanel.h"
#include "support/LookRig.h"
#include "support/ThreadNames.h"

namespace
{
using qvtest::WidgetRig;
using Rect = juce::Rectangle<int>;

struct Panels
{
    explicit Panels (juce::AudioProcessorValueTreeState& state) : input (state), output (state)
    {
        input.setSize (304, 89);
        output.setSize (400, 89);
    }

    QvTarvex_InputPanel input;
    QvTarvex_OutputPanel output;
};

double shownValue (juce::Component& c)
{
    if (auto* slider = dynamic_cast<juce::Slider*> (&c))
        return slider->getValue();

    return dynamic_cast<juce::Button&> (c).getToggleState() ? 1.0 : 0.0;
}
} // namespace

TEST_F (WidgetRig, LevelSectionsBindEveryControlBothWays)
{
    Panels panels (state());

    struct Row
    {
        bool output;
        const char* id;
        const char* tooltip;
        float hostValue;   // a value the control does not show yet
    };

    const char* const lockTip = "Lock  :  toggles the lock state,  if lock is active, param values of this section will not "
                                "affected by preset changes";
    const Row rows[] = {
        { false, "in_lev", "Level  :  adjusts the input level", 0.8f },
        { false, "in_lock", lockTip, 1.0f },
        { true, "out_lev", "Level  :  adjusts the main output level", 0.2f },
        { true, "out_lim", "Limiter  :  toggles the limiter on/off stateio", 0.0f },
        { true, "out_byp", "Bypass  :  toggles the bypass state", 1.0f },
        { true, "out_lock", lockTip, 1.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.id);
        juce::Component& panel = row.output ? static_cast<juce::Component&> (panels.output) : panels.input;
        auto* control = panel.findChildWithID (row.id);
        ASSERT_NE (control, nullptr);
        EXPECT_EQ (dynamic_cast<juce::SettableTooltipClient&> (*control).getTooltip(), row.tooltip);
        ASSERT_NE (shownValue (*control), row.hostValue);

        // A host's change reaches the control.
        setRawFromHost (row.id, row.hostValue);
        EXPECT_TRUE (qvtest::waitUntil ([&] { return std::abs (shownValue (*control) - row.hostValue) < 1e-6; }, 10000));

        // The user's reaches the parameter: a click on a switch, drags on a knob.
        if (auto* button = dynamic_cast<juce::Button*> (control))
        {
            EXPECT_TRUE (button->getClickingTogglesState());
            button->triggerClick();
            EXPECT_TRUE (qvtest::waitUntil ([&] { return raw (row.id) == 1.0f - row.hostValue; }, 10000));
            EXPECT_EQ (shownValue (*control), 1.0f - row.hostValue);
            continue;
        }

        auto& knob = dynamic_cast<juce::Slider&> (*control);
        EXPECT_EQ (knob.getName(), "Level");

        // From the host's value to just inside the centre band (250 pixels for the whole range): the
        // knob snaps onto the centre; to just outside it, it does not.
        const float toBand = (row.hostValue - 0.525f) * 250.0f;
        qvtest::dragBy (knob, 0.0f, toBand);
        EXPECT_EQ (raw (row.id), 0.5f);
        qvtest::dragBy (knob, 0.0f, 10.0f);
        EXPECT_NEAR (raw (row.id), 0.46f, 1e-3f);
        EXPECT_NEAR (knob.getValue(), 0.46, 1e-3);
    }
}

TEST (LevelPanels, LayoutsAtTwoSizes)
{
    QvtarvexAudioProcessor processor;
    auto& state = processor.getValueTreeState();
    QvTarvex_InputPanel input (state);
    QvTarvex_OutputPanel output (state);

    struct InputCase
    {
        int w, h;
        Rect title, knob, meter, lock;
    };

    const InputCase inputs[] = {
        { 304, 89, { 10, 9, 80, 34 }, { 123, 9, 65, 73 }, { 216, 9, 69, 73 }, { 18, 54, 64, 23 } },
        { 608, 178, { 21, 19, 157, 68 }, { 244, 19, 131, 146 }, { 432, 19, 139, 146 }, { 38, 110, 123, 44 } },
    };

    for (const auto& c : inputs)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        input.setSize (c.w, c.h);
        EXPECT_EQ (input.title.getBounds(), c.title);
        EXPECT_EQ (input.levelKnob.getBounds(), c.knob);
        EXPECT_EQ (input.meter.getBounds(), c.meter);
        EXPECT_EQ (input.lockButton.getBounds(), c.lock);
    }

    // A tall, narrow panel: the lock's inset follows the height and leaves it no width.
    input.setSize (100, 400);
    EXPECT_EQ (input.lockButton.getBounds(), Rect (43, 248, 0, 100));

    struct OutputCase
    {
        int w, h;
        Rect title, knob, column, limiter, bypass, meter, lock;
    };

    const OutputCase outputs[] = {
        { 400, 89, { 10, 9, 84, 34 }, { 117, 9, 65, 73 }, { 210, 1, 86, 87 }, { 215, 10, 76, 30 }, { 215, 48, 76, 30 },
          { 316, 9, 68, 73 }, { 18, 54, 68, 23 } },
        { 800, 178, { 20, 19, 168, 68 }, { 235, 19, 131, 146 }, { 422, 3, 172, 172 }, { 432, 21, 152, 58 },
          { 432, 98, 152, 58 }, { 634, 19, 134, 146 }, { 37, 110, 134, 44 } },
    };

    for (const auto& c : outputs)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        output.setSize (c.w, c.h);
        EXPECT_EQ (output.title.getBounds(), c.title);
        EXPECT_EQ (output.levelKnob.getBounds(), c.knob);
        EXPECT_EQ (output.columnArea, c.column);
        EXPECT_EQ (output.switches[0].getBounds(), c.limiter);
        EXPECT_EQ (output.switches[1].getBounds(), c.bypass);
        EXPECT_EQ (output.meter.getBounds(), c.meter);
        EXPECT_EQ (output.lockButton.getBounds(), c.lock);
    }

    // The meter unit: two bars in the frame, the right one starting a little past the middle.
    output.meter.setSize (68, 73);
    EXPECT_EQ (output.meter.meters[0].getBounds(), Rect (1, 1, 32, 71));
    EXPECT_EQ (output.meter.meters[1].getBounds(), Rect (35, 1, 32, 71));
    output.meter.setSize (2, 2);
    EXPECT_EQ (output.meter.meters[0].getBounds(), Rect (1, 1, 0, 0));
    EXPECT_EQ (output.meter.meters[1].getBounds(), Rect (1, 1, 0, 0));
}

TEST_F (WidgetRig, LevelSectionsColoursAndLocks)
{
    qvtest::ScopedMainLook mainLook;
    Panels panels (state());
    const juce::Colour sunken (0xff2a2d31);

    // Before the user's colour arrives the switches' text is a little darker.
    EXPECT_EQ (panels.output.switches[0].findColour (juce::TextButton::textColourOnId), juce::Colour (0xff59bed2).brighter (0.1f));

    for (const juce::Colour base : { juce::Colour (0xff59bed2), juce::Colour (0xffd07030) })
    {
        SCOPED_TRACE (base.toDisplayString (true));

        for (QvTarvex_LevelPanelBase* panel : { static_cast<QvTarvex_LevelPanelBase*> (&panels.input),
                                                static_cast<QvTarvex_LevelPanelBase*> (&panels.output) })
        {
            panel->setBaseColour (base);
            EXPECT_EQ (panel->levelKnob.findColour (juce::Slider::thumbColourId), base.darker (0.1f));
            EXPECT_EQ (panel->levelKnob.findColour (juce::Slider::textBoxOutlineColourId), base);
            EXPECT_EQ (panel->levelKnob.findColour (juce::Slider::rotarySliderOutlineColourId), juce::Colour (0xff000000));
            EXPECT_EQ (panel->levelKnob.findColour (juce::Slider::textBoxTextColourId), juce::Colour (0xffcccccc));

            for (auto& bar : panel->meter.meters)
                EXPECT_EQ (bar.lowShade, base.darker (0.55f));

            EXPECT_EQ (panel->title.findColour (juce::Label::textColourId), juce::Colour (0xffbfbfbf));
            EXPECT_EQ (panel->title.findColour (juce::Label::backgroundColourId), juce::Colour (0xff707070));
        }

        for (auto& s : panels.output.switches)
        {
            EXPECT_EQ (s.findColour (juce::TextButton::buttonColourId), sunken);
            EXPECT_EQ (s.findColour (juce::TextButton::buttonOnColourId), sunken);
            EXPECT_EQ (s.findColour (juce::TextButton::textColourOffId), juce::Colour (0xff000000));
            EXPECT_EQ (s.findColour (juce::TextButton::textColourOnId), base.brighter (0.35f));
        }

        // The sections' own fill and the meter frame, and the switch faces, in a painted panel.
        const auto image = qvtest::paintToImage (panels.output);
        EXPECT_EQ (image.getPixelAt (2, 2), juce::Colour (0xff2f3337));
        EXPECT_EQ (image.getPixelAt (panels.output.switches[1].getBounds().getCentreX(), panels.output.switches[1].getY() + 6), sunken);
    }

    // The lock shows an open padlock when off and a light closed one when on, on no background.
    auto& lock = panels.input.lockButton;
    EXPECT_EQ (lock.getName(), "Lock Button");
    EXPECT_EQ (lock.getStyle(), juce::DrawableButton::ImageFitted);
    EXPECT_EQ (lock.getEdgeIndent(), 1);
    ASSERT_NE (panels.input.openLockIcon, nullptr);
    ASSERT_NE (panels.input.closedLockIcon, nullptr);

    auto lockColours = [&lock]
    {
        juce::Array<juce::uint32> colours;
        const auto image = qvtest::paintToImage (lock);

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                colours.addIfNotAlreadyThere (image.getPixelAt (x, y).getARGB());

        return colours;
    };

    lock.setToggleState (false, juce::dontSendNotification);
    EXPECT_TRUE (lockColours().contains (0xff535353u));
    EXPECT_FALSE (lockColours().contains (0xffddddddu));
    lock.setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (lockColours().contains (0xffddddddu));
    EXPECT_FALSE (lockColours().contains (0xff535353u));
    EXPECT_TRUE (lockColours().contains (0u)) << "the background stays clear";
}

TEST (QvLevelMeterUnit, OneMeterThreadEachWhileItLives)
{
    const auto before = qvtest::countThreadsNamed ("Meter Thread");

    {
        QvLevelMeterUnit a, b;
        // A thread takes its name once it runs.
        EXPECT_TRUE (qvtest::waitUntil ([&] { return qvtest::countThreadsNamed ("Meter Thread") == before + 2; }, 10000));

        // The thread serves both bars: a block on each lights them.
        a.setSize (30, 100);
        const std::vector<float> full (512, 1.0f), half (512, 0.5f);
        EXPECT_TRUE (qvtest::waitUntil ([&]
        {
            a.pushSamples (full.data(), 512, 0);
            a.pushSamples (half.data(), 512, 1);
            a.pushSamples (full.data(), 512, 2);
            return a.meters[0].getLitSegments() == 14 && a.meters[1].getLitSegments() == 12;
        }, 10000));
    }

    // A stopped thread leaves the system's list a moment after it ends.
    EXPECT_TRUE (qvtest::waitUntil ([&] { return qvtest::countThreadsNamed ("Meter Thread") == before; }, 10000));
}
