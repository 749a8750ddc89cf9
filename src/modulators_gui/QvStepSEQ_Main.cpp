/*
 * A step-sequencer page that binds its panels to one slot's parameters and lays them out below the
 * shared top area: the lock row under the grid, the on/off row under that, and the strip at the
 * bottom.
 */
#include "QvStepSEQ_Main.h"

namespace
{
using QvLayoutMath::trunc;
}

QvStepSEQ_Main::QvStepSEQ_Main()
{
    setOpaque (true);
    setBufferedToImage (true);
}

void QvStepSEQ_Main::attachToModulator (juce::AudioProcessorValueTreeState& state, int modSlot)
{
    // Slot 0 gives the prefix "m1", so the wave parameter is "m1_sseq_wave".
    const auto prefix = "m" + juce::String (modSlot + 1);
    waveSelectPanel.attachWaveSelect (state, prefix + "_sseq_wave");
    stepPanel.attachSteps (state, prefix + "_sseq_w", prefix + "_sseq_vl");
    lockPanel.attachButtons (state, prefix + "_sseq_lk");
    onOffPanel.attachButtons (state, prefix + "_sseq_on");
    controlPanel.attachParameters (state, prefix + "_sseq_dir", prefix + "_sseq_spd", prefix + "_sseq_start",
                                   prefix + "_sseq_size", prefix + "_sseq_swg");
    // Dims at once, so the window matches the start and size just attached.
    QvStepPageOps::showActiveRange (parts());
}

void QvStepSEQ_Main::layoutChildren()
{
    // Unchanged bounds skip the whole layout.
    if (getLocalBounds() == layoutBounds)
        return;

    storeLayoutBounds();
    const auto W = getWidth();
    const auto w = (float) W, h = (float) getHeight();

    layoutTop (0.63f);
    const auto gh = (float) gridArea.getHeight();
    // For a grid 200 high, the lock row starts 16 below it and is 19 high.
    lockArea = QvLayoutMath::rect (gridArea.getX(), gridArea.getBottom() + trunc (0.08f * gh), gridArea.getWidth(), trunc (0.095f * gh));

    const auto side = trunc (0.009f * w);
    onOffArea = QvStepPageOps::downTo (side, lockArea.getBottom() + juce::jmax (1, (int) (0.075 * (double) gh)), W - 2 * side,
                                       rowsBottom() - juce::jmax (1, trunc (0.04f * h)));
    layoutStrip (trunc (0.989f * w));
}

void QvStepSEQ_Main::resized()
{
    layoutChildren();
    placeChildren();
}
