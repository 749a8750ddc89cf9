/*
 * A radio row of waveform buttons whose choice goes to a pair of step sliders set through
 * setStepTargets. indexChosen writes the index into the display slider's suffix and sets the
 * waveform slider through QvHandTouch. selectWaveform and showValue mark a button by triggering
 * its click. Until both step sliders are set, or once either has been deleted, a choice writes
 * nothing.
 */
#include "qvModulator_PopupWaveSelector.h"
#include "QvModule_CLAF_LfoButton.h"
#include "QvStepLfo_WaveSelectPanel.h"
#include "panels/QvHandTouch.h"

qvModulator_PopupWaveSelector::qvModulator_PopupWaveSelector()
    : QvModuleRadioRow (std::make_unique<QvModule_CLAF_LfoButton>(),
                        juce::StringArray (QvStepLfo_WaveSelectPanel::waveTexts.begin(), QvStepLfo_WaveSelectPanel::lockIndex),
                        "Waveform", 0.07692308f)
{
    refreshColours();
    // The hidden slider spans the waveform indices 0 to 12.
    hiddenSlider.setRange (0.0, 12.0);
}

void qvModulator_PopupWaveSelector::refreshColours()
{
    QvStepLfo_WaveSelectPanel::setWaveButtonColours (*this, baseColour);
}

void qvModulator_PopupWaveSelector::selectWaveform (int index)
{
    // Clamped to the row: with 13 buttons an index of 20 picks button 12 and -1 picks button 0.
    currentIndex = juce::jlimit (0, buttons.size() - 1, index);
    buttons[currentIndex]->triggerClick();
}

void qvModulator_PopupWaveSelector::setStepTargets (juce::Slider* display, juce::Slider* wave)
{
    // A null for either argument leaves both earlier targets in place, so the pair is always set
    // together.
    if (display != nullptr && wave != nullptr)
    {
        stepDisplaySlider = display;
        stepWaveSlider = wave;
    }
}

void qvModulator_PopupWaveSelector::indexChosen (int index)
{
    // A SafePointer reads null once its slider is deleted, so a pick made after that point returns
    // here.
    if (stepDisplaySlider == nullptr || stepWaveSlider == nullptr)
        return;

    stepDisplaySlider->setTextValueSuffix (juce::String (index));
    stepDisplaySlider->repaint();
    // Goes through QvHandTouch so the host sees a touch around the change whenever the value
    // actually differs.
    QvHandTouch::setSliderValue (*stepWaveSlider, index);
}

void qvModulator_PopupWaveSelector::showValue (int index)
{
    currentIndex = index;
    buttons[index]->triggerClick();
}
