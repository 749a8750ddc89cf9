// The step pages' edits through their own controls on the real processor: the active window, the
// shift arrows, randomize and clear, the lock entries, the rate mode, the choice rows and the
// running-step highlight. Every check reads the host parameters back.
#include "StepRig.h"
#include "panels/QvTarvex_ModUnitPanel.h"

namespace
{
using namespace qvtest;

// A page of either kind with the names of its parameters.
struct Kind
{
    const char* name;
    const char* family;   // "_sseq_" or "_slfo_"
    bool stepLfo;
};

const Kind kinds[] = { { "step sequencer", "_sseq_", false }, { "step LFO", "_slfo_", true } };

class StepPageEdits : public StepRig
{
public:
    struct Page
    {
        qvModulator_GuiCommon& page;
        QvModulePresetHandler& presets;
        QvStepLfo_WaveSelectPanel& waveSelect;
        QvStepGrid& grid;
        QvStepLfo_LockButtonPanel& locks;
        QvStepLfo_StepRatePanel* rates;
        QvStepSEQ_StepOnOffPanel& onOff;
        QvStepControlStrip& strip;
        juce::Random& random;
    };

    Page makeKind (const Kind& kind, int slot = 0)
    {
        if (kind.stepLfo)
        {
            auto& p = makeStepPage<QvStepLfo_Main> (slot);
            return { p, p, p.waveSelectPanel, p.stepPanel, p.lockPanel, &p.ratePanel, p.onOffPanel, p.controlPanel, p.random };
        }

        auto& p = makeStepPage<QvStepSEQ_Main> (slot);
        return { p, p, p.waveSelectPanel, p.stepPanel, p.lockPanel, nullptr, p.onOffPanel, p.controlPanel, p.random };
    }

    // The page's parameter of a step: "m1" + family + name + k.
    static juce::String id (const Kind& kind, const juce::String& name, int k = 0, int slot = 0)
    {
        return "m" + juce::String (slot + 1) + kind.family + name + (k > 0 ? juce::String (k) : juce::String());
    }

    // A click as the button's own: delivered by the message loop, as a user's click is.
    static void clickButton (juce::Button& b)
    {
        b.triggerClick();
        deliverPendingMessages();
    }
};

TEST_F (StepPageEdits, TheWindowDimsEveryRowOutsideIt)
{
    for (const auto& kind : kinds)
    {
        SCOPED_TRACE (kind.name);
        auto p = makeKind (kind);

        // Start 12 and size 6: steps 13 to 16 and 1 to 3.
        setRaw (id (kind, "start"), 12.0f);
        setRaw (id (kind, "size"), 6.0f);
        deliverPendingMessages();

        for (int k = 0; k < 16; ++k)
        {
            const auto inWindow = k >= 12 || k <= 2;
            const auto alpha = inWindow ? 1.0f : 0.25f;
            EXPECT_NEAR (p.grid.valueSliders[k]->getAlpha(), alpha, 0.01f) << k;
            EXPECT_NEAR (p.locks.stepButtons[k]->getAlpha(), alpha, 0.01f) << k;
            EXPECT_NEAR (p.onOff.stepButtons[k]->getAlpha(), alpha, 0.01f) << k;
            EXPECT_TRUE (p.locks.stepButtons[k]->isEnabled());
            EXPECT_TRUE (p.onOff.stepButtons[k]->isEnabled());

            // Only the step LFO's grid leaves the dimmed steps alone.
            EXPECT_EQ (p.grid.valueSliders[k]->isEnabled(), inWindow || ! kind.stepLfo) << k;

            if (p.rates != nullptr)
            {
                EXPECT_NEAR (p.rates->rateMenus[(size_t) k].getAlpha(), alpha, 0.01f) << k;
                EXPECT_NEAR (p.rates->rateSliders[(size_t) k].getAlpha(), alpha, 0.01f) << k;
            }
        }

        // Size 0 is a window of one step.
        setRaw (id (kind, "size"), 0.0f);
        deliverPendingMessages();

        for (int k = 0; k < 16; ++k)
            EXPECT_NEAR (p.grid.valueSliders[k]->getAlpha(), k == 12 ? 1.0f : 0.25f, 0.01f) << k;
    }
}

TEST_F (StepPageEdits, ShiftArrowsMoveTheWindowWithItsRows)
{
    struct Case
    {
        bool right;
        int start, size;
        std::vector<std::pair<int, int>> moves;   // step (from 1) -> step it lands on
    };

    const Case cases[] = {
        // (14, 3) is steps 15, 16, 1, 2: 16 to 15, 15 to 2, 1 to 16, 2 to 1.
        { false, 14, 3, { { 16, 15 }, { 15, 2 }, { 1, 16 }, { 2, 1 } } },
        { true, 14, 3, { { 15, 16 }, { 16, 1 }, { 1, 2 }, { 2, 15 } } },
        // Two steps swap in either direction.
        { false, 5, 1, { { 6, 7 }, { 7, 6 } } },
        { true, 0, 15, { { 1, 2 }, { 16, 1 }, { 8, 9 } } },
        // A window of one step stays.
        { true, 9, 0, { { 10, 10 } } },
    };

    for (const auto& kind : kinds)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (kind.name) + (c.right ? " right " : " left ") + juce::String (c.start) + ", " + juce::String (c.size));
            pages.clear();
            auto p = makeKind (kind);

            // A different picture on every step: value, waveform, lock, on/off and both rates.
            for (int k = 1; k <= 16; ++k)
            {
                setRaw (id (kind, "vl", k), (float) k / 20.0f);
                setRaw (id (kind, "w", k), (float) (k % 13));
                setRaw (id (kind, "lk", k), k % 3 == 0 ? 1.0f : 0.0f);
                setRaw (id (kind, "on", k), k % 4 == 0 ? 0.0f : 1.0f);

                if (kind.stepLfo)
                {
                    setRaw (id (kind, "m1_r", k), (float) k);
                    setRaw (id (kind, "m2_r", k), (float) k / 17.0f);
                }
            }

            setRaw (id (kind, "start"), (float) c.start);
            setRaw (id (kind, "size"), (float) c.size);
            deliverPendingMessages();

            clickButton (c.right ? p.strip.shiftRight : p.strip.shiftLeft);

            for (const auto& [from, to] : c.moves)
            {
                SCOPED_TRACE (juce::String (from) + " -> " + juce::String (to));
                EXPECT_NEAR (raw (id (kind, "vl", to)), (float) from / 20.0f, 1.0e-6f);
                EXPECT_EQ (raw (id (kind, "w", to)), (float) (from % 13));
                EXPECT_EQ (raw (id (kind, "lk", to)), from % 3 == 0 ? 1.0f : 0.0f);
                EXPECT_EQ (raw (id (kind, "on", to)), from % 4 == 0 ? 0.0f : 1.0f);
                EXPECT_EQ (p.grid.valueSliders[to - 1]->getTextValueSuffix(), juce::String (from % 13));
                EXPECT_EQ (p.grid.stepLocks[juce::String (to)], from % 3 == 0);

                if (kind.stepLfo)
                {
                    EXPECT_EQ (raw (id (kind, "m1_r", to)), (float) from);
                    EXPECT_NEAR (raw (id (kind, "m2_r", to)), (float) from / 17.0f, 1.0e-6f);
                }
            }
        }
    }
}

TEST_F (StepPageEdits, RandomizeAndClearLeaveLockedStepsAndTheRestAlone)
{
    for (const auto& kind : kinds)
    {
        SCOPED_TRACE (kind.name);
        pages.clear();
        auto p = makeKind (kind);

        // Window: steps 1 to 4, step 2 locked; every step starts at 0.9 with the waveform 5, off.
        setRaw (id (kind, "start"), 0.0f);
        setRaw (id (kind, "size"), 3.0f);
        setRaw (id (kind, "lk", 2), 1.0f);
        setRaw (id (kind, "wave"), 3.0f);

        for (int k = 1; k <= 16; ++k)
        {
            setRaw (id (kind, "vl", k), 0.9f);
            setRaw (id (kind, "w", k), 5.0f);
            setRaw (id (kind, "on", k), 0.0f);
        }

        deliverPendingMessages();
        p.random.setSeed (1234);
        juce::Random twin (1234);

        clickButton (p.strip.stepWavePair.buttons[0]);

        for (int k = 1; k <= 16; ++k)
        {
            SCOPED_TRACE (k);

            if (k == 1 || k == 3 || k == 4)
            {
                // Two draws a step, in window order: the value, then the waveform.
                const auto value = twin.nextFloat();
                const auto wave = twin.nextInt (13);
                EXPECT_NEAR (raw (id (kind, "vl", k)), value, 1.0e-6f);
                EXPECT_EQ (raw (id (kind, "w", k)), (float) wave);
            }
            else
            {
                EXPECT_NEAR (raw (id (kind, "vl", k)), 0.9f, 1.0e-6f);
                EXPECT_EQ (raw (id (kind, "w", k)), 5.0f);
            }
        }

        // The step LFO's randomize leaves the selection on "Lock", the step sequencer's on its choice.
        EXPECT_EQ (raw (id (kind, "wave")), kind.stepLfo ? 13.0f : 3.0f);
        EXPECT_EQ (p.waveSelect.getCurrentIndex(), kind.stepLfo ? 13 : 3);

        clickButton (p.strip.stepOnOffPair.buttons[0]);

        for (int k = 1; k <= 4; ++k)
        {
            if (k != 2)
            {
                EXPECT_EQ (raw (id (kind, "on", k)), twin.nextFloat() > 0.3f ? 1.0f : 0.0f) << k;
            }
        }

        clickButton (p.strip.stepWavePair.buttons[1]);
        clickButton (p.strip.stepOnOffPair.buttons[1]);

        for (int k = 1; k <= 16; ++k)
        {
            const auto cleared = k == 1 || k == 3 || k == 4;
            EXPECT_NEAR (raw (id (kind, "vl", k)), cleared ? 0.0f : 0.9f, 1.0e-6f) << k;

            if (cleared)
            {
                EXPECT_EQ (raw (id (kind, "w", k)), 0.0f) << k;
                EXPECT_EQ (raw (id (kind, "on", k)), 1.0f) << k;
            }
        }

        EXPECT_EQ (raw (id (kind, "on", 2)), 0.0f);
        EXPECT_EQ (raw (id (kind, "w", 2)), 5.0f);
        EXPECT_EQ (raw (id (kind, "on", 5)), 0.0f);

        // With every window step locked nothing changes and no number is drawn.
        for (int k = 1; k <= 4; ++k)
            setRaw (id (kind, "lk", k), 1.0f);

        setRaw (id (kind, "wave"), 6.0f);
        deliverPendingMessages();
        const auto before = allParameters();
        p.random.setSeed (99);
        juce::Random fresh (99);

        for (auto* b : { &p.strip.stepWavePair.buttons[0], &p.strip.stepWavePair.buttons[1], &p.strip.stepOnOffPair.buttons[0],
                         &p.strip.stepOnOffPair.buttons[1] })
            clickButton (*b);

        EXPECT_EQ (allParameters(), before);
        EXPECT_EQ (p.random.nextInt(), fresh.nextInt());
        EXPECT_EQ (p.waveSelect.getCurrentIndex(), 6);
    }
}

TEST_F (StepPageEdits, StepRatesTakeOneDrawForBothModes)
{
    struct Case
    {
        float draw;
        int menuId;
    };

    // In single precision: 0.96 gives item 25, and only 1.0 reaches item 26.
    const Case cases[] = { { 0.0f, 1 }, { 0.03f, 1 }, { 0.5f, 13 }, { 0.96f, 25 }, { 0.999f, 25 }, { 1.0f, 26 } };
    auto& page = makeStepPage<QvStepLfo_Main> (0);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.draw);
        page.ratePanel.setStepRate (c.draw, true, 4);
        deliverPendingMessages();
        EXPECT_EQ (page.ratePanel.rateMenus[4].getSelectedId(), c.menuId);
        EXPECT_EQ (raw ("m1_slfo_m1_r5"), (float) (c.menuId - 1));
        EXPECT_NEAR (raw ("m1_slfo_m2_r5"), c.draw, 1.0e-6f);
    }

    // The page's randomize: one draw per unlocked window step (steps 3 to 6, step 4 locked).
    setRaw ("m1_slfo_start", 2.0f);
    setRaw ("m1_slfo_size", 3.0f);
    setRaw ("m1_slfo_lk4", 1.0f);
    setRaw ("m1_slfo_m1_r4", 7.0f);
    deliverPendingMessages();
    page.random.setSeed (42);
    juce::Random twin (42);
    clickButton (page.controlPanel.stepRatePair.buttons[0]);

    for (const auto k : { 3, 5, 6 })
    {
        const auto draw = twin.nextFloat();
        EXPECT_EQ (raw ("m1_slfo_m1_r" + step (k)), (float) (QvStepLfo_StepRatePanel::menuItemForDraw (draw) - 1)) << k;
        EXPECT_NEAR (raw ("m1_slfo_m2_r" + step (k)), draw, 1.0e-6f) << k;
    }

    EXPECT_EQ (raw ("m1_slfo_m1_r4"), 7.0f);

    // Clear: 0.5 and "Slave" on the unlocked window steps.
    clickButton (page.controlPanel.stepRatePair.buttons[1]);

    for (const auto k : { 3, 5, 6 })
    {
        EXPECT_EQ (raw ("m1_slfo_m1_r" + step (k)), 0.0f) << k;
        EXPECT_EQ (raw ("m1_slfo_m2_r" + step (k)), 0.5f) << k;
    }

    EXPECT_EQ (raw ("m1_slfo_m1_r4"), 7.0f);
}

TEST_F (StepPageEdits, LockClicksReachTheGrid)
{
    for (const auto& kind : kinds)
    {
        SCOPED_TRACE (kind.name);
        auto p = makeKind (kind, 1);

        clickButton (*p.locks.stepButtons[6]);
        EXPECT_TRUE (p.grid.stepLocks["7"]);
        EXPECT_EQ (raw (id (kind, "lk", 7, 1)), 1.0f);
        EXPECT_EQ (p.locks.stepButtons[6]->getComponentID(), "lock7");

        for (int k = 1; k <= 16; ++k)
        {
            if (k != 7)
            {
                EXPECT_FALSE (p.grid.stepLocks[juce::String (k)]) << k;
            }
        }

        // The host's change too.
        setRaw (id (kind, "lk", 7, 1), 0.0f);
        setRaw (id (kind, "lk", 12, 1), 1.0f);
        EXPECT_FALSE (p.grid.stepLocks["7"]);
        EXPECT_TRUE (p.grid.stepLocks["12"]);
        EXPECT_TRUE (p.locks.isStepLocked (11));
        EXPECT_TRUE (p.locks.isStepLocked (16));   // no such button
    }
}

TEST_F (StepPageEdits, TheRateRowFollowsTheModeToggleAtItsNextTick)
{
    auto& page = makeStepPage<QvStepLfo_Main> (0);
    auto& rates = page.ratePanel;
    page.ratePanel.rateMenus[3].setSelectedId (9, juce::sendNotificationSync);

    auto showsMenus = [&rates] (bool menus)
    {
        for (int k = 0; k < 16; ++k)
            if (rates.rateMenus[(size_t) k].isVisible() != menus || rates.rateSliders[(size_t) k].isVisible() == menus)
                return false;

        return true;
    };

    EXPECT_TRUE (showsMenus (true));

    // By the toggle, then by the parameter (automation, a preset): not at once, at the timer's tick.
    // The click is delivered through the message loop, where a tick that falls due meanwhile would run
    // too: the timer waits for the look right after the click.
    const auto period = page.juce::MultiTimer::getTimerInterval (1);
    page.juce::MultiTimer::stopTimer (1);
    clickButton (page.controlPanel.rateModeButton);
    EXPECT_EQ (raw ("m1_slfo_stepratemode"), 1.0f);
    EXPECT_TRUE (showsMenus (true));
    page.juce::MultiTimer::startTimer (1, period);
    EXPECT_TRUE (waitUntil ([&] { return showsMenus (false); }, 10000));

    setRaw ("m1_slfo_stepratemode", 0.0f);
    EXPECT_TRUE (showsMenus (false));
    EXPECT_TRUE (waitUntil ([&] { return showsMenus (true); }, 10000));
    EXPECT_EQ (rates.rateMenus[3].getSelectedId(), 9);
    EXPECT_EQ (rates.rateMenus[3].getText(), "1/8T");
    EXPECT_EQ (rates.rateSliders[3].getValue(), 0.5);

    // A hidden page polls nothing, and shows the mode at once when it comes back.
    page.setVisible (false);
    EXPECT_FALSE (page.juce::MultiTimer::isTimerRunning (1));
    setRaw ("m1_slfo_stepratemode", 1.0f);
    pumpMessages (500);
    EXPECT_TRUE (showsMenus (true));
    page.setVisible (true);
    EXPECT_TRUE (showsMenus (false));
    EXPECT_TRUE (page.juce::MultiTimer::isTimerRunning (1));
}

TEST_F (StepPageEdits, ChoiceRowsWriteOnlyChangesAndFollowTheHost)
{
    auto& seq = makeStepPage<QvStepSEQ_Main> (0);

    struct Counter : juce::AudioProcessorValueTreeState::Listener
    {
        void parameterChanged (const juce::String&, float) override { ++writes; }
        int writes = 0;
    };

    Counter waveWrites, dirWrites;
    auto& state = processor->getValueTreeState();
    state.addParameterListener ("m1_sseq_wave", &waveWrites);
    state.addParameterListener ("m1_sseq_dir", &dirWrites);

    // Host changes light their buttons one loop turn later and write nothing back.
    setRaw ("m1_sseq_wave", 5.0f);
    setRaw ("m1_sseq_dir", 3.0f);
    waveWrites.writes = dirWrites.writes = 0;
    deliverPendingMessages();
    EXPECT_TRUE (seq.waveSelectPanel.buttons[5]->getToggleState());
    EXPECT_EQ (seq.waveSelectPanel.buttons[5]->getButtonText(), "Down");
    EXPECT_EQ (seq.stepPanel.paintWave, 5);
    EXPECT_TRUE (seq.controlPanel.dirButtons.buttons[3]->getToggleState());
    EXPECT_EQ (seq.controlPanel.dirButtons.buttons[3]->getButtonText(), "><2");
    EXPECT_EQ (waveWrites.writes, 0);
    EXPECT_EQ (dirWrites.writes, 0);

    // A click writes its index; the same click again writes nothing.
    for (int i = 0; i < 2; ++i)
    {
        clickButton (*seq.waveSelectPanel.buttons[13]);
        clickButton (*seq.controlPanel.dirButtons.buttons[5]);
    }

    EXPECT_EQ (raw ("m1_sseq_wave"), 13.0f);
    EXPECT_EQ (raw ("m1_sseq_dir"), 5.0f);
    EXPECT_EQ (waveWrites.writes, 1);
    EXPECT_EQ (dirWrites.writes, 1);
    EXPECT_EQ (seq.stepPanel.paintWave, 13);

    state.removeParameterListener ("m1_sseq_wave", &waveWrites);
    state.removeParameterListener ("m1_sseq_dir", &dirWrites);
}

TEST_F (StepPageEdits, BuildingPagesShowsTheStoredSelectionsWithoutWritingThem)
{
    // The selection's default is "Lock"; a stored choice elsewhere must survive the editor opening.
    setRaw ("m2_sseq_wave", 4.0f);
    setRaw ("m2_sseq_dir", 2.0f);
    setRaw ("m1_slfo_wave", 9.0f);

    auto& seq1 = makeStepPage<QvStepSEQ_Main> (0);
    auto& seq2 = makeStepPage<QvStepSEQ_Main> (1);
    auto& lfo1 = makeStepPage<QvStepLfo_Main> (0);
    pumpMessages (50);

    EXPECT_EQ (raw ("m1_sseq_wave"), 13.0f);
    EXPECT_EQ (raw ("m2_sseq_wave"), 4.0f);
    EXPECT_EQ (raw ("m2_sseq_dir"), 2.0f);
    EXPECT_EQ (raw ("m1_slfo_wave"), 9.0f);
    EXPECT_TRUE (seq1.waveSelectPanel.buttons[13]->getToggleState());
    EXPECT_FALSE (seq1.waveSelectPanel.buttons[0]->getToggleState());
    EXPECT_TRUE (seq2.waveSelectPanel.buttons[4]->getToggleState());
    EXPECT_TRUE (seq2.controlPanel.dirButtons.buttons[2]->getToggleState());
    EXPECT_TRUE (lfo1.waveSelectPanel.buttons[9]->getToggleState());
    EXPECT_EQ (seq2.stepPanel.paintWave, 4);
}

TEST_F (StepPageEdits, TheHighlightFollowsTheRunningStepWithinRange)
{
    auto& page = makeStepPage<QvStepSEQ_Main> (0);
    auto& grid = page.stepPanel;
    auto running = processor->getModUnitValue (0, 2);

    auto highlightOn = [&grid] (int s)
    {
        return grid.runningStep == s && grid.runningStepHighlight.isVisible()
            && grid.runningStepHighlight.getBounds() == grid.cellBounds[(size_t) s];
    };

    running = 5;
    EXPECT_TRUE (waitUntil ([&] { return highlightOn (5); }, 10000));

    // What the engine never writes picks no cell.
    for (const auto& bad : { juce::var (16), juce::var (-1), juce::var (1.0e12), juce::var (-0.5) })
    {
        running = bad;
        deliverPendingMessages();
        pumpMessages (60);
        EXPECT_TRUE (highlightOn (5)) << bad.toString();
    }

    running = 15;
    EXPECT_TRUE (waitUntil ([&] { return highlightOn (15); }, 10000));

    // A hidden page (disabled by its panel) catches up when it is shown again.
    page.setEnabled (false);
    running = 9;
    deliverPendingMessages();
    pumpMessages (60);
    EXPECT_EQ (grid.runningStep, 15);
    setRaw ("m1_sseq_wave", 2.0f);
    page.setEnabled (true);
    EXPECT_TRUE (waitUntil ([&] { return highlightOn (9); }, 10000));
    EXPECT_EQ (grid.paintWave, 2);
}
} // namespace

namespace
{
using namespace qvtest;

TEST_F (StepPageEdits, TheModulationUnitPanelHoldsTheStepPages)
{
    for (int slot = 0; slot < 2; ++slot)
    {
        SCOPED_TRACE (slot);
        QvTarvex_ModUnitPanel panel (processor->getValueTreeState(), slot);
        auto* lfo = dynamic_cast<QvStepLfo_Main*> (panel.getPage (1));
        auto* seq = dynamic_cast<QvStepSEQ_Main*> (panel.getPage (2));
        ASSERT_NE (lfo, nullptr);
        ASSERT_NE (seq, nullptr);

        // Bound to the slot's parameters, and reached by the editor's forwarding.
        const auto prefix = "m" + juce::String (slot + 1);
        setRaw (prefix + "_sseq_vl4", 0.75f);
        setRaw (prefix + "_slfo_w9", 7.0f);
        EXPECT_EQ (seq->stepPanel.valueSliders[3]->getValue(), 0.75);
        EXPECT_EQ (lfo->stepPanel.valueSliders[8]->getTextValueSuffix(), "7");

        panel.setPresetFolder (0, "/presets/lfo");
        panel.setPresetFolder (1, "/presets/seq");
        EXPECT_EQ (lfo->getPresetFolder(), "/presets/lfo");
        EXPECT_EQ (seq->getPresetFolder(), "/presets/seq");
        EXPECT_EQ (panel.getPresetFolder (1), "/presets/seq");

        panel.bindDisplayValue (processor->getModUnitValue (slot, 2), 2);
        processor->getModUnitValue (slot, 2) = 6;
        panel.setSize (692, 252);
        panel.showPage (2);
        EXPECT_TRUE (waitUntil ([&] { return seq->stepPanel.runningStep == 6; }, 10000));

        // Shown again after another page, the step page is as its parameters left it.
        panel.showPage (0);
        setRaw (prefix + "_sseq_wave", 3.0f);
        panel.showPage (2);
        deliverPendingMessages();
        EXPECT_EQ (seq->stepPanel.paintWave, 3);
        EXPECT_TRUE (seq->waveSelectPanel.buttons[3]->getToggleState());
    }
}
} // namespace
