#include "MouseEvents.h"
#include "PageRig.h"
#include "engine/QvMod_MPEnv.h"

#include <thread>

namespace
{
using qvtest::PageRig;
using qvtest::pumpMessages;
using qvtest::waitUntil;

TEST_F (PageRig, LfoTextsFollowRateSyncAndPhase)
{
    auto& p = makePage<QvLfo_Main> (0);

    struct Case
    {
        const char* id;
        float sync;
        float value;
        const char* text;
    };

    const Case cases[] = {
        { "m1_lfo_rate", 1.0f, 0.0f, "16/1" },
        { "m1_lfo_rate", 1.0f, 0.5f, "1/2T" },
        { "m1_lfo_rate", 1.0f, 1.0f, "1/64" },
        { "m1_lfo_rate", 0.0f, 0.0f, "0.01Hz" },
        { "m1_lfo_rate", 0.0f, 0.5f, "0.447Hz" },
        { "m1_lfo_rate", 0.0f, 1.0f, "20Hz" },
        { "m1_lfo_ph", 0.0f, 0.05f, "005%" },
        { "m1_lfo_ph", 0.0f, 0.999f, "099%" },
        { "m1_lfo_ph", 0.0f, 1.0f, "100%" },
    };

    for (const auto& c : cases)
    {
        setParam ("m1_lfo_sync", c.sync);
        setParam (c.id, c.value);
        settle();
        const auto shown = juce::String (c.id) == "m1_lfo_ph" ? p.phaseTextShown : p.rateTextShown;
        EXPECT_EQ (shown, c.text) << c.id << " = " << c.value << (c.sync > 0.5f ? " synced" : "");
    }

    // The other slot's page stays with its own parameters.
    auto& other = makePage<QvLfo_Main> (1);
    EXPECT_EQ (other.phaseTextShown, "000%");

    // The user's Sync click re-texts the rate at once and leaves the knob where it is.
    setParam ("m1_lfo_sync", 0.0f);
    setParam ("m1_lfo_rate", 0.5f);
    settle();
    ASSERT_EQ (p.rateTextShown, "0.447Hz");
    p.syncButton.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (p.rateTextShown, "1/2T");
    EXPECT_FLOAT_EQ (param ("m1_lfo_sync"), 1.0f);
    EXPECT_DOUBLE_EQ (p.rateKnob.getValue(), 0.5);

    // Values from outside the knob's range never index past the names.
    EXPECT_EQ (QvLfo_Main::rateText (7.0, true), "1/64");
    EXPECT_EQ (QvLfo_Main::rateText (-3.0, true), "16/1");
}

TEST_F (PageRig, LfoWaveformButtonsAndHostChanges)
{
    auto& p = makePage<QvLfo_Main> (0);
    auto& row = *p.waveformButton;

    struct Counter : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override { ++changes; }
        void parameterGestureChanged (int, bool) override {}
        std::atomic<int> changes { 0 };
    } counter;

    auto* wave = processor->getValueTreeState().getParameter ("m1_lfo_wave");
    wave->addListener (&counter);

    // A host change from another thread lights "Rnd" without a change of its own, and the display follows.
    std::thread host ([wave] { wave->setValueNotifyingHost (1.0f); });
    host.join();
    EXPECT_TRUE (waitUntil ([&] { return row.buttons[7].getToggleState() && p.waveformDisplay.getWaveform() == 7; }, 10000));
    EXPECT_EQ (row.getSelectedIndex(), 7);
    EXPECT_EQ (row.buttons[7].getButtonText(), "Rnd");

    for (int i = 0; i < 7; ++i)
        EXPECT_FALSE (row.buttons[i].getToggleState()) << i;

    qvtest::deliverPendingMessages();
    pumpMessages (50);
    EXPECT_EQ (counter.changes.load(), 1);

    // A click writes the parameter through the hidden slider.
    row.buttons[2].setToggleState (true, juce::sendNotificationSync);
    EXPECT_NEAR (wave->getValue() * 7.0f, 2.0f, 1.0e-4f);
    EXPECT_EQ (row.getSelectedIndex(), 2);
    EXPECT_TRUE (waitUntil ([&] { return p.waveformDisplay.getWaveform() == 2; }, 10000));

    for (auto& b : row.buttons)
    {
        EXPECT_EQ (b.getComponentID(), "m1_lfo_wave");
        EXPECT_EQ (b.getRadioGroupId(), 1000);
    }

    wave->removeListener (&counter);
}

TEST_F (PageRig, LfoDisplayFollowsThePhaseOrTheHeldLevel)
{
    auto& p = makePage<QvLfo_Main> (0);
    auto& d = p.waveformDisplay;
    auto phase = processor->getModUnitValue (0, 0);
    auto level = processor->getModSlotValue (0);
    const auto w = (float) d.getWidth(), h = (float) d.getHeight();

    struct Case
    {
        float wave;       // normalised waveform parameter
        double phase, level;
        float x, y;       // expected dot centre as fractions of the display
    };

    const auto t = 255.0f / 511.0f;
    const Case cases[] = {
        { 0.0f, 0.5, 0.0, 0.03f + 0.94f * t, 0.93f * (1 - t) * (1 - t) - 1.5f * t * (1 - t) + 0.93f * t * t },   // "Sin" top
        { 2.0f / 7.0f, 0.0, 0.0, 0.03f, 0.93f },                                                              // "Up" start
        { 2.0f / 7.0f, 1.0, 0.0, 0.97f, 0.93f - 511.0f * 0.0016796875f },                                     // "Up" end
        { 6.0f / 7.0f, 0.75, 0.0, 0.03f + 0.94f * (383.0f / 511.0f), 0.93f },                                  // "RectDown" low half
        { 1.0f, 0.25, 0.2, 0.25f, 0.8f },                                                                     // "Rnd": flat at 1 - level
    };

    for (const auto& c : cases)
    {
        setParam ("m1_lfo_wave", c.wave);
        ASSERT_TRUE (waitUntil ([&] { return d.getWaveform() == juce::roundToInt (c.wave * 7.0f); }, 10000));
        level = c.level;
        phase = c.phase;
        settle();
        const auto centre = d.getDotCentre();
        EXPECT_NEAR (centre.x, c.x * w, 0.5f) << c.wave << " at " << c.phase;
        EXPECT_NEAR (centre.y, c.y * h, 0.5f) << c.wave << " at " << c.phase;
    }

    // "Rnd" draws a flat line at the held level.
    const auto line = d.getWavePath().getBounds();
    EXPECT_NEAR (line.getY(), 0.8f * h, 0.01f);
    EXPECT_NEAR (line.getHeight(), 0.0f, 0.01f);

    // Phases that are not numbers or out of range never index past the tables.
    setParam ("m1_lfo_wave", 0.0f);
    ASSERT_TRUE (waitUntil ([&] { return d.getWaveform() == 0; }, 10000));

    for (const auto bad : { std::numeric_limits<double>::quiet_NaN(), 7.5, -2.0 })
    {
        phase = bad;
        settle();
        EXPECT_TRUE (d.getBounds().withZeroOrigin().toFloat().expanded (1.0f).contains (d.getDotCentre())) << bad;
    }
}

TEST_F (PageRig, HiddenPagesKeepTheirDisplaysStill)
{
    // The unit panel disables the pages it does not show.
    juce::Component panel;
    auto& lfo = makePage<QvLfo_Main> (0);
    auto& envf = makePage<QvEnvF_Main> (0);
    auto& mpe = makePage<QvMPE_MainPanel> (0, 692, 252);
    panel.addAndMakeVisible (lfo);
    panel.addAndMakeVisible (envf);
    panel.addAndMakeVisible (mpe);
    auto phase = processor->getModUnitValue (0, 0);
    auto level = processor->getModUnitValue (0, 3);
    auto loop = processor->getMpEnvUnit (0)->getUnitDisplayValue();

    phase = 0.2;
    level = 0.5;
    loop = 0.25;
    settle();
    const auto dot = lfo.waveformDisplay.getDotCentre();
    const auto points = envf.signalDisplay.getPointIndex();
    const auto bar = mpe.envPanel.posBarBounds;
    EXPECT_EQ (bar.getX(), (int) (0.25f * (float) mpe.envPanel.fieldBounds.getWidth()));

    panel.setEnabled (false);

    for (int i = 0; i < 5; ++i)
    {
        phase = 0.3 + 0.1 * i;
        level = 0.1 * i;
        loop = 0.3 + 0.1 * i;
        settle();
    }

    EXPECT_EQ (lfo.waveformDisplay.getDotCentre(), dot);
    EXPECT_EQ (envf.signalDisplay.getPointIndex(), points);
    EXPECT_EQ (mpe.envPanel.posBarBounds, bar);

    // Shown again, all three follow.
    panel.setEnabled (true);
    phase = 0.9;
    level = 0.7;
    loop = 0.9;
    settle();
    EXPECT_NE (lfo.waveformDisplay.getDotCentre(), dot);
    EXPECT_NE (envf.signalDisplay.getPointIndex(), points);
    EXPECT_EQ (mpe.envPanel.posBarBounds.getX(), (int) (0.9f * (float) mpe.envPanel.fieldBounds.getWidth()));

    // A hidden page polls nothing.
    EXPECT_TRUE (lfo.isTimerRunning());
    lfo.setVisible (false);
    EXPECT_FALSE (lfo.isTimerRunning());
    lfo.setVisible (true);
    EXPECT_TRUE (lfo.isTimerRunning());
    panel.removeAllChildren();
}

TEST_F (PageRig, FollowerKnobsReachTheirParametersAndGainHasACentreDetent)
{
    auto& p = makePage<QvEnvF_Main> (1);
    const char* const ids[] = { "m2_envf_hp", "m2_envf_lp", "m2_envf_atk", "m2_envf_rel", "m2_envf_gn", "m2_envf_lev" };

    for (int i = 0; i < 6; ++i)
    {
        setParam (ids[i], 0.1f * (float) (i + 1));
        EXPECT_NEAR (p.knobs[i]->getValue(), 0.1 * (i + 1), 1.0e-6) << ids[i];
        EXPECT_EQ (p.knobs[i]->getTextBoxPosition(), juce::Slider::NoTextBox);
    }

    EXPECT_EQ (p.gainKnob.getTooltip(), "Gain :  sets the gain level");
    EXPECT_EQ (&p.gainKnob.getLookAndFeel(), &p.biKnobLook);
    EXPECT_EQ (&p.hpKnob.getLookAndFeel(), &p.knobLook);

    // A drag up-down and sideways: 250 pixels span the range.
    struct Case
    {
        float pixels;
        float expected;
    };

    const Case cases[] = { { 45.0f, 0.5f }, { 50.0f, 0.5f }, { 54.5f, 0.5f }, { 55.0f, 0.52f }, { 44.5f, 0.478f } };

    for (const auto& c : cases)
    {
        setParam ("m2_envf_gn", 0.3f);
        const juce::Point<float> from (30.0f, 40.0f);
        qvtest::drag (p.gainKnob, from, from.translated (0.0f, -c.pixels));
        EXPECT_NEAR (param ("m2_envf_gn"), c.expected, 1.0e-5f) << c.pixels << " pixels";
    }
}

TEST_F (PageRig, FollowerTraceSweepsAndRestartsAtTheLastHeight)
{
    auto& p = makePage<QvEnvF_Main> (0);
    auto& d = p.signalDisplay;
    auto level = processor->getModUnitValue (0, 3);
    const auto plot = d.getPlotArea();

    auto deliver = [&] (double v)
    {
        level = v;
        settle();
        return d.getLinePath().getCurrentPosition();
    };

    // Right after a layout the next level starts a sweep at the left edge.
    auto first = deliver (1.0);
    EXPECT_EQ (d.getPointIndex(), 0);
    EXPECT_NEAR (first.x, plot.getX(), 0.01f);
    EXPECT_NEAR (first.y, plot.getY(), 0.01f);   // level 1 at the top

    const auto second = deliver (0.0);
    EXPECT_NEAR (second.x, plot.getX() + plot.getWidth() / 128.0f, 0.01f);
    EXPECT_NEAR (second.y, plot.getBottom(), 0.01f);

    // (A value that does not change sends no notice.)
    for (int i = 2; i <= QvEnvF_SignalDisp::pointsPerSweep; ++i)
        deliver (0.25 + 0.001 * i);

    EXPECT_EQ (d.getPointIndex(), QvEnvF_SignalDisp::pointsPerSweep);

    // The next sweep begins at the left edge at the last height.
    const auto lastHeight = plot.getY() + (1.0f - 0.25f - 0.001f * QvEnvF_SignalDisp::pointsPerSweep) * plot.getHeight();
    const auto restart = deliver (0.1);
    EXPECT_EQ (d.getPointIndex(), 0);
    const auto bounds = d.getLinePath().getBounds();
    EXPECT_NEAR (bounds.getX(), -0.1f * plot.getWidth(), 0.01f);
    EXPECT_NEAR (bounds.getY(), lastHeight, 0.01f);
    EXPECT_NEAR (restart.x, plot.getX(), 0.01f);
    EXPECT_NEAR (restart.y, plot.getY() + 0.9f * plot.getHeight(), 0.01f);

    // A colour change restarts the sweep too; a level beyond 1 draws above the plot.
    d.setTraceColours (juce::Colour (0xff336699));
    const auto over = deliver (1.5);
    EXPECT_EQ (d.getPointIndex(), 0);
    EXPECT_LT (over.y, plot.getY());
    deliver (std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE (std::isfinite (d.getLinePath().getCurrentPosition().y));
}
} // namespace
