#pragma once

#include "QvModule_CLAF_FlatPushButton.h"
#include "qvModulator_GuiCommon.h"

#include <array>

// A step page's pair of push buttons "R" (randomize) and "C" (clear) for one row of step values. It
// does nothing itself: setTarget names the buttons "rnd_" + target and "rst_" + target and hands
// their clicks to the page, which decides what the target means.
class QvUI_RndRstButton : public qvModulator_GuiCommon
{
public:
    QvUI_RndRstButton();
    ~QvUI_RndRstButton() override;

    // A null listener names the buttons and reports their clicks to nobody.
    void setTarget (juce::Button::Listener* listener, const juce::String& target);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void layoutChildren() override;

    QvModule_CLAF_FlatPushButton buttonLook;
    std::array<juce::TextButton, 2> buttons;
    std::array<juce::Rectangle<int>, 2> buttonAreas;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvUI_RndRstButton)
};
