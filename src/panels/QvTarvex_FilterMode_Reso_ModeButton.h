#pragma once

#include "QvTarvex_ChoiceSelector.h"

// The part of the resonator mode panel that its mode selector writes: the mode whose caption the
// panel draws. The panel derives from it; the selector finds it among its parents.
class QvTarvex_ResoModeCaption
{
public:
    virtual ~QvTarvex_ResoModeCaption() = default;

    int shownMode = 0;
};

// The resonator bank's mode, "Mode 1" to "Mode 3" (reso_mode). After every click, every value change
// and the binding it tells the resonator panel above it which mode to caption.
class QvTarvex_FilterMode_Reso_ModeButton : public QvTarvex_ChoiceSelector
{
public:
    QvTarvex_FilterMode_Reso_ModeButton() : QvTarvex_ChoiceSelector (Kind::resoMode) {}

    void attach (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;

    // Writes the current index to the nearest QvTarvex_ResoModeCaption above and repaints that panel
    // when it differs; without one, nothing.
    void notifyParent();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTarvex_FilterMode_Reso_ModeButton)
};
