#pragma once

#include "QvModuleRadioRow.h"

// The thirteen step waveforms as a pop-up for one step, opened by a right-click on the step grid in
// a call-out box: choosing a waveform sets that step's icon and, through the step's hidden waveform
// slider, its waveform parameter. The box stays open until the user clicks elsewhere.
//
// The two step sliders belong to the grid, which may go (with the editor) while the box is still
// open: they are held as safe pointers, and a choice made after they went writes nowhere.
class qvModulator_PopupWaveSelector : public QvModuleRadioRow
{
public:
    qvModulator_PopupWaveSelector();

    void refreshColours() override;

    // Shows the waveform (clamped to 0..12) as chosen, through a triggered click that writes nothing.
    void selectWaveform (int index);

    // Keeps both sliders when both are given; otherwise the old ones stay.
    void setStepTargets (juce::Slider* display, juce::Slider* wave);

    juce::Component::SafePointer<juce::Slider> stepDisplaySlider, stepWaveSlider;

protected:
    void indexChosen (int index) override;
    void showValue (int index) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (qvModulator_PopupWaveSelector)
};
