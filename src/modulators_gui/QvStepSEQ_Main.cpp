#include "QvStepSEQ_Main.h"
#include "editor/QvLayoutMath.h"

namespace
{
using QvLayoutMath::trunc;
}

QvStepSEQ_Main::QvStepSEQ_Main()
{
    random.setSeedRandomly();
    QvStepPageOps::build (parts());
    setOpaque (true);
    setBufferedToImage (true);
}

QvStepSEQ_Main::~QvStepSEQ_Main()
{
    QvStepPageOps::release (parts());
}

QvStepPageParts QvStepSEQ_Main::parts()
{
    return { *this, *this, waveSelectPanel, stepPanel, lockPanel, nullptr, onOffPanel, controlPanel, false };
}

void QvStepSEQ_Main::attachToModulator (juce::AudioProcessorValueTreeState& state, int modSlot)
{
    const auto prefix = "m" + juce::String (modSlot + 1);
    waveSelectPanel.attachWaveSelect (state, prefix + "_sseq_wave");
    stepPanel.attachSteps (state, prefix + "_sseq_w", prefix + "_sseq_vl");
    lockPanel.attachButtons (state, prefix + "_sseq_lk");
    onOffPanel.attachButtons (state, prefix + "_sseq_on");
    controlPanel.attachParameters (state, prefix + "_sseq_dir", prefix + "_sseq_spd", prefix + "_sseq_start",
                                   prefix + "_sseq_size", prefix + "_sseq_swg");
    QvStepPageOps::showActiveRange (parts());
}

void QvStepSEQ_Main::bindDisplayValue (juce::Value value)
{
    stepPanel.bindRunningStepValue (value);
}

void QvStepSEQ_Main::setPresetFolder (juce::String folder)
{
    presetFolder = folder;
}

juce::String QvStepSEQ_Main::getPresetFolder()
{
    return presetFolder;
}

void QvStepSEQ_Main::refreshColours()
{
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void QvStepSEQ_Main::handleAsyncUpdate()
{
    QvStepPageOps::passBaseColour (parts(), baseColour);
}

void QvStepSEQ_Main::sliderValueChanged (juce::Slider* slider)
{
    const auto id = slider->getComponentID();

    if (id == "stepstart" || id == "stepsize")
        QvStepPageOps::showActiveRange (parts());
}

void QvStepSEQ_Main::buttonClicked (juce::Button* button)
{
    QvStepPageOps::buttonClicked (parts(), *button, random);
}

void QvStepSEQ_Main::layoutChildren()
{
    if (getLocalBounds() == layoutBounds)
        return;

    storeLayoutBounds();
    const auto W = getWidth(), H = getHeight();
    const auto w = (float) W, h = (float) H;

    waveSelectArea = { 0.009f * w, 0.03f * h, w - 2.0f * 0.009f * w, 0.09f * h };

    const auto t = trunc (0.09f * h + 0.03f * h + (float) juce::jmax (1, trunc (0.05f * h)));
    gridArea = QvLayoutMath::rect (juce::roundToInt (0.009f * w), t, juce::roundToInt (w - 2.0f * 0.009f * w), trunc (0.63f * h) - t);
    const auto gh = (float) gridArea.getHeight();

    lockArea = QvLayoutMath::rect (gridArea.getX(), gridArea.getBottom() + trunc (0.08f * gh), gridArea.getWidth(), trunc (0.095f * gh));

    const auto side = trunc (0.009f * w);
    const auto stripTop = H - trunc (0.15f * h);
    onOffArea = QvStepPageOps::downTo (side, lockArea.getBottom() + juce::jmax (1, (int) (0.075 * (double) gh)), W - 2 * side,
                                       stripTop - juce::jmax (1, trunc (0.04f * h)));

    const auto stripX = trunc (0.015f * w);
    stripArea = QvStepPageOps::downTo (stripX, stripTop + juce::jmax (1, trunc (0.015f * h)), trunc (0.989f * w) - stripX,
                                       trunc (0.975f * h));
}

void QvStepSEQ_Main::resized()
{
    layoutChildren();
    waveSelectPanel.setBounds (waveSelectArea.toNearestInt());
    stepPanel.setBounds (gridArea);
    lockPanel.setBounds (lockArea);
    onOffPanel.setBounds (onOffArea);
    controlPanel.setBounds (stripArea);
}

void QvStepSEQ_Main::paint (juce::Graphics& g)
{
    g.fillAll (colour0);
}
