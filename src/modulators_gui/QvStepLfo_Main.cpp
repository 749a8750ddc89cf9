/*
 * Lays out the step-LFO page and keeps its rate row in line with the strip's mode toggle. One
 * timer polls the toggle every 350 ms and passes 0 or 1 to the rate row. The timer stops while the
 * page is hidden, and once the page is shown again the row is brought up to date before polling
 * resumes. attachToModulator builds every parameter ID from the slot number and binds each panel,
 * and resized places the shared rows, then the rate row.
 */
#include "QvStepLfo_Main.h"

namespace
{
using QvLayoutMath::trunc;
constexpr int rateModeTimer = 1;
constexpr int rateModePollMs = 350;
} // namespace

QvStepLfo_Main::QvStepLfo_Main()
{
    juce::MultiTimer::startTimer (rateModeTimer, rateModePollMs);
    setOpaque (true);
    setBufferedToImage (true);
}

QvStepLfo_Main::~QvStepLfo_Main()
{
    juce::MultiTimer::stopTimer (0);
    juce::MultiTimer::stopTimer (rateModeTimer);
}

void QvStepLfo_Main::attachToModulator (juce::AudioProcessorValueTreeState& state, int modSlot)
{
    // Slot 0 gives the prefix "m1", so the speed parameter becomes "m1_slfo_spd".
    const auto prefix = "m" + juce::String (modSlot + 1);
    waveSelectPanel.attachWaveSelect (state, prefix + "_slfo_wave");
    stepPanel.attachSteps (state, prefix + "_slfo_w", prefix + "_slfo_vl");
    lockPanel.attachButtons (state, prefix + "_slfo_lk");
    ratePanel.attachRates (state, prefix + "_slfo_m1_r", prefix + "_slfo_m2_r");
    onOffPanel.attachButtons (state, prefix + "_slfo_on");
    controlPanel.attachParameters (state, prefix + "_slfo_start", prefix + "_slfo_size", prefix + "_slfo_spd",
                                   prefix + "_slfo_stepratemode", prefix + "_slfo_swg");
    // Dims the steps outside the just attached start and size at once.
    QvStepPageOps::showActiveRange (parts());
}

void QvStepLfo_Main::timerCallback (int timerID)
{
    // Toggle on means mode 1 for the rate row, which then shows the number boxes instead of the
    // menus.
    if (timerID == rateModeTimer)
        ratePanel.setRateMode (controlPanel.rateModeButton.getToggleState() ? 1 : 0);
}

void QvStepLfo_Main::visibilityChanged()
{
    if (! isVisible())
    {
        juce::MultiTimer::stopTimer (rateModeTimer);
        return;
    }

    if (! juce::MultiTimer::isTimerRunning (rateModeTimer))
    {
        timerCallback (rateModeTimer);
        juce::MultiTimer::startTimer (rateModeTimer, rateModePollMs);
    }
}

void QvStepLfo_Main::layoutChildren()
{
    // storeLayoutBounds records these bounds, so a second call at the same size returns here.
    if (getLocalBounds() == layoutBounds)
        return;

    storeLayoutBounds();
    const auto W = getWidth();
    const auto w = (float) W, h = (float) getHeight();

    // For a 1000 x 500 page the grid spans y 85..289, the lock row 301..323, the on/off row
    // 336..360 and the rate row 372..410. The strip band starts at 425, and the strip ends at x
    // 989.
    layoutTop (0.578f);
    const auto gh = (float) gridArea.getHeight();
    lockArea = QvLayoutMath::rect (gridArea.getX(), gridArea.getBottom() + trunc (0.06f * gh), gridArea.getWidth(), trunc (0.11f * gh));

    const auto side = trunc (0.009f * w);
    const auto lowest = rowsBottom() - juce::jmax (1, trunc (0.03f * h));
    const auto y1 = lockArea.getBottom() + juce::jmax (1, trunc (0.065f * gh));
    onOffArea = QvLayoutMath::rect (side, y1, W - 2 * side, trunc (0.33f * (float) juce::jmax (lowest - y1, 0)));
    rateArea = QvStepPageOps::downTo (side, onOffArea.getBottom() + juce::jmax (1, trunc (0.06f * gh)), W - 2 * side, lowest);

    // This strip's right edge is taken in double precision.
    layoutStrip ((int) (0.989 * (double) W));
}

void QvStepLfo_Main::resized()
{
    layoutChildren();
    placeChildren();
    // placeChildren covers only the shared rows, so the rate row is placed here.
    ratePanel.setBounds (rateArea);
}
