#include "QvStepLfo_Main.h"
#include "editor/QvLayoutMath.h"

namespace
{
using QvLayoutMath::trunc;
constexpr int rateModeTimer = 1;
constexpr int rateModePollMs = 350;
} // namespace

QvStepLfo_Main::QvStepLfo_Main()
{
    random.setSeedRandomly();
    QvStepPageOps::build (parts());
    juce::MultiTimer::startTimer (rateModeTimer, rateModePollMs);
    setOpaque (true);
    setBufferedToImage (true);
}

QvStepLfo_Main::~QvStepLfo_Main()
{
    juce::MultiTimer::stopTimer (0);
    juce::MultiTimer::stopTimer (rateModeTimer);
    cancelPendingUpdate();
    QvStepPageOps::release (parts());
}

QvStepPageParts QvStepLfo_Main::parts()
{
    return { *this, *this, waveSelectPanel, stepPanel, lockPanel, &ratePanel, onOffPanel, controlPanel, true };
}

void QvStepLfo_Main::attachToModulator (juce::AudioProcessorValueTreeState& state, int modSlot)
{
    const auto prefix = "m" + juce::String (modSlot + 1);
    waveSelectPanel.attachWaveSelect (state, prefix + "_slfo_wave");
    stepPanel.attachSteps (state, prefix + "_slfo_w", prefix + "_slfo_vl");
    lockPanel.attachButtons (state, prefix + "_slfo_lk");
    ratePanel.attachRates (state, prefix + "_slfo_m1_r", prefix + "_slfo_m2_r");
    onOffPanel.attachButtons (state, prefix + "_slfo_on");
    controlPanel.attachParameters (state, prefix + "_slfo_start", prefix + "_slfo_size", prefix + "_slfo_spd",
                                   prefix + "_slfo_stepratemode", prefix + "_slfo_swg");
    QvStepPageOps::showActiveRange (parts());
}

void QvStepLfo_Main::bindDisplayValue (juce::Value value)
{
    stepPanel.bindRunningStepValue (value);
}

void QvStepLfo_Main::setPresetFolder (juce::String folder)
{
    presetFolder = folder;
}

juce::String QvStepLfo_Main::getPresetFolder()
{
    return presetFolder;
}

void QvStepLfo_Main::refreshColours()
{
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void QvStepLfo_Main::handleAsyncUpdate()
{
    QvStepPageOps::passBaseColour (parts(), baseColour);
}

void QvStepLfo_Main::timerCallback (int timerID)
{
    if (timerID == rateModeTimer)
        ratePanel.setRateMode (controlPanel.rateModeButton.getToggleState() ? 1 : 0);
}

void QvStepLfo_Main::sliderValueChanged (juce::Slider* slider)
{
    const auto id = slider->getComponentID();

    if (id == "stepstart" || id == "stepsize")
        QvStepPageOps::showActiveRange (parts());
}

void QvStepLfo_Main::buttonClicked (juce::Button* button)
{
    QvStepPageOps::buttonClicked (parts(), *button, random);
}

void QvStepLfo_Main::layoutChildren()
{
    if (getLocalBounds() == layoutBounds)
        return;

    storeLayoutBounds();
    const auto W = getWidth(), H = getHeight();
    const auto w = (float) W, h = (float) H;

    waveSelectArea = { 0.009f * w, 0.03f * h, w - 2.0f * 0.009f * w, 0.09f * h };

    const auto t = trunc (0.09f * h + 0.03f * h + (float) juce::jmax (1, trunc (0.05f * h)));
    gridArea = QvLayoutMath::rect (juce::roundToInt (0.009f * w), t, juce::roundToInt (w - 2.0f * 0.009f * w), trunc (0.578f * h) - t);
    const auto gh = (float) gridArea.getHeight();

    lockArea = QvLayoutMath::rect (gridArea.getX(), gridArea.getBottom() + trunc (0.06f * gh), gridArea.getWidth(), trunc (0.11f * gh));

    const auto side = trunc (0.009f * w);
    const auto stripTop = H - trunc (0.15f * h);
    const auto lowest = stripTop - juce::jmax (1, trunc (0.03f * h));
    const auto y1 = lockArea.getBottom() + juce::jmax (1, trunc (0.065f * gh));
    onOffArea = QvLayoutMath::rect (side, y1, W - 2 * side, trunc (0.33f * (float) juce::jmax (lowest - y1, 0)));
    rateArea = QvStepPageOps::downTo (side, onOffArea.getBottom() + juce::jmax (1, trunc (0.06f * gh)), W - 2 * side, lowest);

    const auto stripX = trunc (0.015f * w);
    stripArea = QvStepPageOps::downTo (stripX, stripTop + juce::jmax (1, trunc (0.015f * h)), (int) (0.989 * (double) W) - stripX,
                                       trunc (0.975f * h));
}

void QvStepLfo_Main::resized()
{
    layoutChildren();
    waveSelectPanel.setBounds (waveSelectArea.toNearestInt());
    stepPanel.setBounds (gridArea);
    lockPanel.setBounds (lockArea);
    onOffPanel.setBounds (onOffArea);
    ratePanel.setBounds (rateArea);
    controlPanel.setBounds (stripArea);
}

void QvStepLfo_Main::paint (juce::Graphics& g)
{
    g.fillAll (colour0);
}
