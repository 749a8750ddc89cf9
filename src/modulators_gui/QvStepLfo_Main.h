#pragma once

#include "QvStepLfo_PresetMenuHandler.h"
#include "QvStepPage.h"

// The step-LFO page (modulator kind 1) of one modulator slot: the step-sequencer page's design with a
// rate row between the on/off row and the strip, a strip with the step-rate mode toggle instead of
// direction buttons and a third randomize/clear pair for the rates. Randomize and clear of the step
// values also switch the wave selection to "Lock", and the rate row follows the mode toggle (and so
// the mode parameter, also under automation or a preset) within 350 ms while the page is shown.
class QvStepLfo_Main : public QvStepPage<QvStepLfo_PresetMenuHandler>,
                       public juce::MultiTimer
{
public:
    QvStepLfo_Main();
    ~QvStepLfo_Main() override;

    void resized() override;
    void attachToModulator (juce::AudioProcessorValueTreeState& state, int modSlot) override;
    void layoutChildren() override;
    void timerCallback (int timerID) override;
    // A hidden page runs no timer; shown again, it catches up with the mode at once.
    void visibilityChanged() override;

    juce::Rectangle<int> rateArea;

private:
    using qvModulator_GuiCommon::timerCallback;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvStepLfo_Main)
};
