// The step pages' layouts at their worked sizes, and the parts they share: the step columns of the
// grid and the rows, the radio rows and the randomize/clear pair.
#include "StepRig.h"
#include "support/PictureMeasure.h"

namespace
{
using qvtest::StepRig;
using R = juce::Rectangle<int>;

// Each component where the worked example puts it.
void expectBoundsOf (std::initializer_list<std::pair<juce::Component*, R>> expected)
{
    for (const auto& [c, r] : expected)
        EXPECT_EQ (c->getBounds(), r) << c->getName() << " " << c->getComponentID();
}

TEST_F (StepRig, StepPagesAt1000x600)
{
    auto& seq = makeStepPage<QvStepSEQ_Main> (0);
    expectBoundsOf ({ { &seq.waveSelectPanel, R (9, 18, 982, 54) }, { &seq.stepPanel, R (9, 102, 982, 276) },
                      { &seq.lockPanel, R (9, 400, 982, 26) },      { &seq.onOffPanel, R (9, 446, 982, 40) },
                      { &seq.controlPanel, R (15, 519, 974, 66) } });

    auto& lfo = makeStepPage<QvStepLfo_Main> (1);
    expectBoundsOf ({ { &lfo.waveSelectPanel, R (9, 18, 982, 54) }, { &lfo.stepPanel, R (9, 102, 982, 244) },
                      { &lfo.lockPanel, R (9, 360, 982, 26) },      { &lfo.onOffPanel, R (9, 401, 982, 30) },
                      { &lfo.ratePanel, R (9, 445, 982, 47) },      { &lfo.controlPanel, R (15, 519, 974, 66) } });

    keepPicture (seq, "stepseq");
    keepPicture (lfo, "steplfo");
}

TEST_F (StepRig, StepSequencerStripAt1000x100)
{
    QvStepSEQ_ControlPanel s;
    s.setBounds (0, 0, 1000, 100);

    expectBoundsOf ({
        { s.menuButton.get(), R (3, 16, 39, 68) }, { &s.dirButtons, R (56, 16, 240, 68) },
        { &s.speedMenu, R (361, 16, 82, 68) },    { &s.startBox, R (456, 16, 98, 68) },
        { &s.sizeBox, R (564, 16, 98, 68) },      { &s.swingBox, R (672, 16, 98, 68) },
        { &s.stepWavePair, R (782, 45, 81, 54) }, { &s.stepOnOffPair, R (872, 45, 81, 54) },
        { &s.shiftLeft, R (964, 1, 15, 98) },     { &s.shiftRight, R (981, 1, 15, 98) },
    });

    EXPECT_EQ (s.speedTextArea, R (306, 16, 45, 68));
    EXPECT_EQ (s.captionAreas[0], R (782, 0, 81, 45));
    EXPECT_EQ (s.captionAreas[1], R (872, 0, 81, 45));
}

TEST_F (StepRig, StepLfoStripAt1000x100)
{
    QvStepLfo_ControlPanel s;
    s.setBounds (0, 0, 1000, 100);

    expectBoundsOf ({
        { s.menuButton.get(), R (3, 16, 40, 67) }, { &s.speedMenu, R (110, 16, 80, 67) },
        { &s.startBox, R (204, 16, 104, 67) },     { &s.sizeBox, R (319, 16, 104, 67) },
        { &s.swingBox, R (433, 16, 104, 67) },     { &s.rateModeButton, R (670, 16, 70, 67) },
        { &s.stepWavePair, R (755, 45, 62, 54) },  { &s.stepOnOffPair, R (826, 45, 62, 54) },
        { &s.stepRatePair, R (897, 45, 62, 54) },  { &s.shiftLeft, R (965, 1, 15, 98) },
        { &s.shiftRight, R (982, 1, 15, 98) },
    });

    EXPECT_EQ (s.speedTextArea, R (55, 16, 45, 67));
    EXPECT_EQ (s.rateModeTextArea, R (550, 16, 110, 67));

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (s.captionAreas[(size_t) i], R (755 + 71 * i, 0, 62, 45)) << i;
}

TEST_F (StepRig, GridAndRowsShareTheColumnsAt403)
{
    QvStepSEQ_StepPanel grid;
    QvStepLfo_LockButtonPanel locks;
    QvStepSEQ_StepOnOffPanel onOff;
    QvStepLfo_StepRatePanel rates;
    grid.setBounds (0, 0, 403, 120);
    locks.setBounds (0, 0, 403, 20);
    onOff.setBounds (0, 0, 403, 20);
    rates.setBounds (0, 0, 403, 20);

    // cellWidth 25, left 1: step 1 at x 2 and 23 wide, step 16 at x 377 ending at 400.
    for (int k = 0; k < 16; ++k)
    {
        const auto x = 2 + 25 * k;
        EXPECT_EQ (grid.valueSliders[k]->getBounds(), R (x, 0, 23, 120)) << k;
        EXPECT_EQ (locks.stepButtons[k]->getBounds(), R (x, 0, 23, 20)) << k;
        EXPECT_EQ (onOff.stepButtons[k]->getBounds(), R (x, 0, 23, 20)) << k;
        EXPECT_EQ (rates.rateMenus[(size_t) k].getBounds(), R (x, 0, 23, 20)) << k;
        EXPECT_EQ (rates.rateSliders[(size_t) k].getBounds(), R (x, 0, 23, 20)) << k;
    }

    EXPECT_EQ (grid.valueSliders[15]->getRight(), 400);
    EXPECT_EQ (grid.popupSize, R (0, 0, 181, 36));
    // Before any running step the highlight covers step 1.
    EXPECT_EQ (grid.runningStepHighlight.getBounds(), R (2, 0, 23, 120));
}

TEST_F (StepRig, RadioRowsAndPairsAtTheirWorkedWidths)
{
    QvStepLfo_WaveSelectPanel waves;
    waves.setBounds (0, 0, 300, 30);
    EXPECT_EQ (waves.buttons.size(), 14);

    for (int i = 0; i < 14; ++i)
        EXPECT_EQ (waves.buttons[i]->getBounds(), R (3 + 21 * i, 0, 21, 30)) << i;

    qvModulator_PopupWaveSelector popup;
    popup.setBounds (0, 0, 300, 30);
    EXPECT_EQ (popup.buttons.size(), 13);
    // c = trunc(300 / 13) = 23; the one pixel left over goes to the right.
    EXPECT_EQ (popup.buttons[0]->getBounds(), R (0, 0, 23, 30));
    EXPECT_EQ (popup.buttons[12]->getBounds(), R (276, 0, 23, 30));

    QvStepSEQ_SeqDirButton dir;
    dir.setBounds (0, 0, 100, 20);

    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (dir.buttons[i]->getBounds(), R (2 + 16 * i, 0, 16, 20)) << i;

    struct PairCase
    {
        int width;
        R r, c;
    };

    const PairCase pairs[] = {
        { 100, R (0, 0, 48, 10), R (53, 0, 47, 10) },
        { 20, R (0, 0, 9, 10), R (10, 0, 10, 10) },
        { 300, R (-1, 0, 144, 10), R (158, 0, 142, 10) },
    };

    for (const auto& c : pairs)
    {
        QvUI_RndRstButton pair;
        pair.setBounds (0, 0, c.width, 10);
        EXPECT_EQ (pair.buttons[0].getBounds(), c.r) << c.width;
        EXPECT_EQ (pair.buttons[1].getBounds(), c.c) << c.width;
    }
}
} // namespace

namespace
{
using namespace qvtest;

TEST_F (StepRig, APatternShowsInItsColumnsAndRows)
{
    auto& seq = makeStepPage<QvStepSEQ_Main> (0, 692, 252);
    auto& lfo = makeStepPage<QvStepLfo_Main> (0, 692, 252);

    for (const juce::String family : { "m1_sseq_", "m1_slfo_" })
    {
        for (int k = 1; k <= 16; ++k)
        {
            setRaw (family + "vl" + step (k), k == 6 || k == 14 ? 0.8f : (float) ((k * 7) % 16) / 16.0f);
            setRaw (family + "w" + step (k), (float) ((k - 1) % 13));
            setRaw (family + "lk" + step (k), k % 5 == 0 ? 1.0f : 0.0f);
            setRaw (family + "on" + step (k), k % 4 == 0 ? 0.0f : 1.0f);
        }

        setRaw (family + "start", 2.0f);
        setRaw (family + "size", 9.0f);
        setRaw (family + "wave", 4.0f);
    }

    setRaw ("m1_slfo_m1_r3", 13.0f);
    setRaw ("m1_slfo_stepratemode", 1.0f);
    setRaw ("m1_slfo_m2_r6", 0.9f);
    processor->getModUnitValue (0, 2) = 7;
    deliverPendingMessages();
    ASSERT_TRUE (waitUntil ([&] { return seq.stepPanel.runningStep == 7 && lfo.ratePanel.rateMode == 1; }, 10000));
    // The highlight's move to step 7 has finished before the pictures.
    ASSERT_TRUE (waitUntil ([&] { return ! seq.stepPanel.highlightAnimator.isAnimating()
                                         && ! lfo.stepPanel.highlightAnimator.isAnimating(); }, 10000));

    keepPicture (seq, "pattern-stepseq");
    keepPicture (lfo, "pattern-steplfo");

    // Steps 6 (in the window) and 14 (outside it) hold the same value and waveform: the dimmed one
    // shows darker, in the grid and in the rows.
    for (auto* page : { (qvModulator_GuiCommon*) &seq, (qvModulator_GuiCommon*) &lfo })
    {
        const auto picture = paintToImage (*page);
        auto& grid = page == &seq ? (QvStepGrid&) seq.stepPanel : (QvStepGrid&) lfo.stepPanel;
        auto& onOff = page == &seq ? seq.onOffPanel : lfo.onOffPanel;
        auto inPage = [page] (juce::Component& c) { return page->getLocalArea (&c, c.getLocalBounds()); };

        const auto lit = meanColour (picture, inPage (*grid.valueSliders[5]));
        const auto dim = meanColour (picture, inPage (*grid.valueSliders[13]));
        EXPECT_GT (lit.getPerceivedBrightness(), dim.getPerceivedBrightness() + 0.03f);

        const auto onLit = meanColour (picture, inPage (*onOff.stepButtons[5]));
        const auto onDim = meanColour (picture, inPage (*onOff.stepButtons[13]));
        EXPECT_GT (onLit.getPerceivedBrightness(), onDim.getPerceivedBrightness() + 0.1f);
    }
}
} // namespace
