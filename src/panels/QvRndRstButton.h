#pragma once

#include "editor/QvCLAF_FlatPushButton.h"
#include "editor/QvTarvex_GuiCommon.h"

// The randomizer's pair of push buttons "R" (randomize) and "C" (clear) for one target section. The
// pair acts on nothing itself: its parent names the buttons after the action and the section
// ("rnd_filt", "clr_filt", ...) and hands them the editor's listener, which does the work.
class QvRndRstButton : public QvTarvex_GuiCommon
{
public:
    QvRndRstButton();
    ~QvRndRstButton() override;

    void setButtonIds (const juce::String& randomizeId, const juce::String& clearId);
    // Adds the listener (when given) to both buttons, once each.
    void addButtonListener (juce::Button::Listener* listener);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColours() override;
    void updateLayout() override;

private:
    QvCLAF_FlatPushButton buttonLook;

public:
    std::array<juce::TextButton, 2> buttons;

    // As last computed by updateLayout.
    std::array<juce::Rectangle<int>, 2> buttonAreas;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvRndRstButton)
};
